// pdfprobe measure FAMILY SIZE BOLD ITALIC TEXT: width and line height in points, as the
// layout sees them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/measure.h"
#include "foundation/text.h"
#include "probe_command.h"

namespace {

// Parses a font family, a size, two style flags and a text, hands them to MeasureText and prints
// the width and height it sets, with three decimals.
const char kUsage[] = "measure FAMILY SIZE BOLD(0|1) ITALIC(0|1) TEXT";

// Leaves out untouched when s is neither flag.
bool ParseFlag(const std::string& s, bool& out) {
  if (s != "0" && s != "1") return false;
  out = s == "1";
  return true;
}

int RunMeasure(const std::vector<std::string>& args) {
  if (args.size() != 5) return ProbeUsage(kUsage);
  char* end = nullptr;
  const float size = std::strtof(args[1].c_str(), &end);
  bool bold = false;
  bool italic = false;
  // Written as !(size > 0) so that "nan", which strtof accepts, is refused along with zero and
  // negative sizes.
  if (end == args[1].c_str() || *end != '\0' || !(size > 0) || !ParseFlag(args[2], bold) ||
      !ParseFlag(args[3], italic)) {
    return ProbeUsage(kUsage);
  }
  float width = 0;
  float height = 0;
  MeasureText(Utf8ToWide(args[4]), Utf8ToWide(args[0]), size, bold, italic, width, height);
  std::printf("%.3f %.3f\n", width, height);
  return 0;
}

const ProbeCommandRegistration reg{"measure", kUsage, RunMeasure};

}  // namespace
