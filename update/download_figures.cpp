// Progress figures of a download: integer arithmetic, every quotient taken up to the next
// integer, as the panel shows them.
#include "update/download_figures.h"

#include <algorithm>

namespace {

constexpr std::int64_t kKilobyte = 1024;

std::int64_t DivideUp(std::int64_t a, std::int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

ProgressFigures ComputeProgressFigures(std::int64_t received, std::int64_t length,
                                       std::int64_t bytesPerSecond) {
  ProgressFigures figures;
  figures.speedKb = DivideUp(bytesPerSecond, kKilobyte);
  figures.receivedKb = DivideUp(received, kKilobyte);
  const bool known = length > 0;
  figures.totalKb = known ? DivideUp(length, kKilobyte) : figures.receivedKb;
  if (known && received >= 1) {
    figures.percent = static_cast<int>(std::min<std::int64_t>(100, received * 100 / length));
  }
  if (known && bytesPerSecond > 0) {
    figures.remainingSecs = DivideUp(std::max<std::int64_t>(0, length - received), bytesPerSecond);
  }
  return figures;
}
