// pdfprobe zip [--first NAME] FOLDER OUT.zip: packs a folder as the package writers do and
// prints the result code.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "foundation/zip.h"
#include "probe_command.h"

namespace {

constexpr char kUsage[] = "zip [--first NAME] FOLDER OUT.zip";

int RunZip(const std::vector<std::string>& args) {
  std::string first;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--first") {
      if (i + 1 >= args.size()) return ProbeUsage(kUsage);
      first = args[++i];
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return ProbeUsage(kUsage);
  const ZipFolderResult result =
      ZipFolderToFile(Utf8ToWide(positional[1]), Utf8ToWide(positional[0]), Utf8ToWide(first));
  std::printf("%d\n", result);
  return result == ZipResult::kOk ? 0 : 1;
}

const ProbeCommandRegistration registration{"zip", kUsage, RunZip};

}  // namespace
