// pdfprobe: a developer's command line over the core, for looking inside documents and for
// checks from outside. Not a product feature.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ocr/stoppable_recogniser.h"
#include "foundation/paths.h"
#include "probe_command.h"

std::vector<ProbeCommand>& ProbeCommands() {
  static std::vector<ProbeCommand> commands;
  return commands;
}

int ProbeUsage(const std::string& usage) {
  std::fprintf(stderr, "usage: pdfprobe %s\n", usage.c_str());
  return 2;
}

static void PrintHelp(std::FILE* to) {
  std::vector<ProbeCommand> sorted = ProbeCommands();
  std::sort(sorted.begin(), sorted.end(),
            [](const ProbeCommand& a, const ProbeCommand& b) { return a.name < b.name; });
  std::fprintf(to, "pdfprobe: look inside PDF files with the converter's core\n\ncommands:\n");
  for (const ProbeCommand& c : sorted) std::fprintf(to, "  pdfprobe %s\n", c.usage.c_str());
}

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return 0;
  }
  // Killed runs leave their temporary folders; their working files beside outputs go when a
  // conversion next writes into that folder.
  RemoveTemporaryFoldersOfEndedRuns();
  for (const ProbeCommand& c : ProbeCommands()) {
    if (c.name != name) continue;
    const int status = c.run(std::vector<std::string>(argv + 2, argv + argc));
    // A recognition left running when its job was cancelled must not hold the program's end.
    EndProcessAfterAbandonedRecognitions(status);
    return status;
  }
  std::fprintf(stderr, "pdfprobe: unknown command '%s'\n\n", name.c_str());
  PrintHelp(stderr);
  return 2;
}
