/*
 * Checks the scaling that fits a long pixel range into scroll values no greater than 0x7FFF, and
 * the way back to pixels.
 */
#include "preview/scroll_math.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollMath, LargeRangesScrollInUnitsOfSeveralPixels) {
  const struct {
    std::int64_t range;
    std::int64_t unit;
  } cases[] = {{0x7FFF, 1}, {0x8000, 2}, {40000, 2}, {100000, 4}, {5000000000, 152593}};
  for (const auto& c : cases) EXPECT_EQ(ScrollUnit(c.range), c.unit) << c.range;
  // The unit is 2 here, and the halving drops the remainder.
  EXPECT_EQ(ScaleScrollValue(30001, 40000), 15000);
  EXPECT_EQ(ScrollPixels(25000, 100000), 100000);
  EXPECT_EQ(ScrollPixels(30000, 100000), 100000);  // never beyond the range
  EXPECT_EQ(ScrollPixels(-3, 100000), 0);
}

}  // namespace
