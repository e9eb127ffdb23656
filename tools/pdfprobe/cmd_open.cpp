// pdfprobe open FILE [USER] [OWNER]: opens a PDF as the file import does and prints the page count
// (or the negative result code) and then each page's size in points.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "foundation/text.h"
#include "probe_command.h"

namespace {

constexpr char kUsage[] = "open FILE [USER] [OWNER]";

int RunOpen(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 3) return ProbeUsage(kUsage);
  const WString path = Utf8ToWide(args[0]);
  const std::string user = args.size() > 1 ? args[1] : std::string();
  const std::string owner = args.size() > 2 ? args[2] : std::string();
  const int probed = CDocProcessor::ProbePassword(path, user, owner);
  if (probed < 0) {
    std::printf("%d\n", probed);
    return 1;
  }
  CDocProcessor processor(WithoutFontManager{});
  const int pages = processor.Open(path, user, owner);
  std::printf("%d\n", pages);
  for (int page = 1; page <= pages; ++page) {
    float width = 0, height = 0;
    processor.GetPageSize(page, width, height);
    std::printf("page %d: %g x %g\n", page, width, height);
  }
  return pages >= 0 ? 0 : 1;
}

const ProbeCommandRegistration registration{"open", kUsage, RunOpen};

}  // namespace
