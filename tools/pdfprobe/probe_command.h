#pragma once
// Each subcommand of the developer tool registers itself from its own source file:
//   static const ProbeCommandRegistration reg{"zip", "zip [--first NAME] FOLDER OUT.zip", RunZip};
#include <string>
#include <vector>

// Returns the process exit status: 0 success, 1 failure, 2 bad usage.
using ProbeCommandFn = int (*)(const std::vector<std::string>& args);

struct ProbeCommand {
  std::string name;
  std::string usage;
  ProbeCommandFn run;
};

std::vector<ProbeCommand>& ProbeCommands();

struct ProbeCommandRegistration {
  ProbeCommandRegistration(std::string name, std::string usage, ProbeCommandFn run) {
    ProbeCommands().push_back({std::move(name), std::move(usage), run});
  }
};

// Prints "usage: pdfprobe <usage>" to standard error and returns 2.
int ProbeUsage(const std::string& usage);
