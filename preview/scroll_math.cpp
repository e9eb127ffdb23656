/*
 * Converts between pixels and scroll bar units; both directions go through ScrollUnit, so they
 * must be given the same range.
 */
#include "preview/scroll_math.h"

#include <algorithm>

namespace {

// The largest value a scroll bar holds.
constexpr std::int64_t kBarLimit = 0x7FFF;

}  // namespace

std::int64_t ScrollUnit(std::int64_t range) {
  if (range <= kBarLimit) return 1;
  // Rounding up keeps the scaled range within the bar: 100000 pixels give 132766 / 32767 = 4
  // pixels a unit, and 100000 / 4 = 25000 fits.
  return (range + kBarLimit - 1) / kBarLimit;
}

int ScaleScrollValue(std::int64_t pixels, std::int64_t range) {
  return static_cast<int>(pixels / ScrollUnit(range));
}

std::int64_t ScrollPixels(int position, std::int64_t range) {
  const std::int64_t pixels = std::int64_t{position} * ScrollUnit(range);
  // Because the unit is rounded up, a position can overshoot: with range 32768 the unit is 2, and
  // position 32767 gives 65534, cut to 32768.
  return std::clamp<std::int64_t>(pixels, 0, std::max<std::int64_t>(range, 0));
}
