/*
 * Checks the turning and the clipped copying of 32-bit pictures. The source pictures mostly carry
 * their own coordinates in each pixel, so an expected value names the source position it must come
 * from, and a swapped axis or an offset of one shows up at once. The right-angle turns are
 * compared pixel by pixel with a formula, and the copy with a plain per-pixel model of clipping.
 */
#include "foundation/bitmap_ops.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// Every pixel distinct: 0xff000000 | (x << 12) | y.
Rgb32Image Numbered(int w, int h) {
  Rgb32Image img(w, h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      img.pixels[static_cast<std::size_t>(y * w + x)] = 0xff000000u | (x << 12) | y;
  }
  return img;
}
// The value Numbered stores at (x, y). The two coordinates stay apart as long as y is below 4096.
std::uint32_t Px(int x, int y) { return 0xff000000u | (x << 12) | y; }

TEST(RotateRgb32, ZeroDegreesCopies) {
  const Rgb32Image src = Numbered(5, 3);
  const Rgb32Image out = RotateRgb32(src.View(), 0.0f);
  ASSERT_EQ(out.width, 5);
  ASSERT_EQ(out.height, 3);
  EXPECT_EQ(out.pixels, src.pixels);
}

TEST(RotateRgb32, NinetyDegreesTurnsCounterClockwise) {
  const int W = 5, H = 3;
  const Rgb32Image src = Numbered(W, H);
  const Rgb32Image out = RotateRgb32(src.View(), 90.0f);
  // Asserted rather than expected, because the loops below index the result by these sizes.
  ASSERT_EQ(out.width, H);
  ASSERT_EQ(out.height, W);
  EXPECT_EQ(out.At(0, 0), Px(W - 1, 0));  // the top-right corner lands at the origin
  for (int y = 0; y < W; ++y) {
    // Output (0, 0) comes from source (4, 0), and output (2, 4) from source (0, 2).
    for (int x = 0; x < H; ++x) EXPECT_EQ(out.At(x, y), Px(W - 1 - y, x)) << x << "," << y;
  }
}

TEST(RotateRgb32, OneEightyAndMinusNinety) {
  const int W = 4, H = 3;
  const Rgb32Image src = Numbered(W, H);
  const Rgb32Image half = RotateRgb32(src.View(), 180.0f);
  ASSERT_EQ(half.width, W);
  ASSERT_EQ(half.height, H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) EXPECT_EQ(half.At(x, y), Px(W - 1 - x, H - 1 - y));
  }
  const Rgb32Image back = RotateRgb32(src.View(), -90.0f);
  ASSERT_EQ(back.width, H);
  ASSERT_EQ(back.height, W);
  for (int y = 0; y < W; ++y) {
    // Turned the other way, the origin receives the bottom-left corner, source (0, 2).
    for (int x = 0; x < H; ++x) EXPECT_EQ(back.At(x, y), Px(y, H - 1 - x));
  }
}

TEST(RotateRgb32, FortyFiveDegreesIsWhiteAroundTheTurnedPicture) {
  const Rgb32Image src(10, 10, 0xff000000u);
  const RotatedSize size = RotatedBounds(10, 10, 45.0f);
  const Rgb32Image out = RotateRgb32(src.View(), 45.0f);
  // Corners at ±7.07 truncate to ±7: 14 both ways.
  EXPECT_EQ(size.width, 14);
  EXPECT_EQ(size.height, 14);
  ASSERT_EQ(out.width, 14);
  ASSERT_EQ(out.height, 14);
  // The turned square reaches the middle of each side of its bounding box, so the corners of the
  // box lie outside it.
  EXPECT_EQ(out.At(0, 0), kRgb32White);
  EXPECT_EQ(out.At(13, 13), kRgb32White);
  EXPECT_EQ(out.At(7, 7), 0xff000000u);
}

TEST(RotateRgb32, BadInputGivesEmptyOrPlainCopy) {
  EXPECT_TRUE(RotateRgb32({}, 30.0f).IsEmpty());
  const Rgb32Image src = Numbered(3, 2);
  for (float angle :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // An angle that is not finite counts as no turn at all.
    const Rgb32Image out = RotateRgb32(src.View(), angle);
    EXPECT_EQ(out.pixels, src.pixels);
  }
  // A thin strip turned by 45 degrees would need far more memory than it holds: refused.
  const Rgb32Image strip(1, 100000, 0);
  // Each side of the result would be about 70,700 pixels, some five thousand million in all for a
  // source of 100,000.
  EXPECT_TRUE(RotateRgb32(strip.View(), 45.0f).IsEmpty());
}

TEST(RotateRgb32, HonoursTheSourceStride) {
  // 2 x 2 picture inside rows of 3 pixels; the third column must never be read.
  const std::uint32_t buffer[] = {1, 2, 99, 3, 4, 99};
  const Rgb32Image out = RotateRgb32({buffer, 2, 2, 3}, 90.0f);
  ASSERT_EQ(out.width, 2);
  // The rows are 1 2 and 3 4; the right column becomes the first output row, 2 4, and the left
  // column the second, 1 3.
  EXPECT_EQ(out.pixels, (std::vector<std::uint32_t>{2, 4, 1, 3}));
}

TEST(BlitRgb32, CopiesAndClipsOnEverySide) {
  const Rgb32Image src = Numbered(4, 4);
  struct Case {
    int sx, sy, x, y, w, h;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 4, 4},    // whole
      {1, 1, 2, 3, 2, 2},    // inner rectangle
      {-2, -1, 0, 0, 4, 4},  // source starts outside
      {2, 2, 4, 4, 5, 5},    // runs past source and destination
      {0, 0, -3, -2, 4, 4},  // destination starts outside
      {0, 0, 0, 0, -1, 3},   // negative size: nothing
      {0, 0, 100, 0, 3, 3},  // entirely outside
      {std::numeric_limits<int>::max(), 0, 0, 0, std::numeric_limits<int>::max(), 1},
  };
  for (const Case& c : cases) {
    // No source pixel equals 7, since their top byte is 0xff, so a 7 means the destination was not
    // written.
    Rgb32Image dst(6, 6, 7);
    BlitRgb32(src.View(), c.sx, c.sy, dst.View(), c.x, c.y, c.w, c.h);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        const int ox = x - c.x, oy = y - c.y;  // offset inside the rectangle
        // Added as long: the last case starts at the largest int, and one pixel further would
        // overflow an int.
        const long sxx = static_cast<long>(c.sx) + ox, syy = static_cast<long>(c.sy) + oy;
        // Clipping at the source's edge must not shift the picture: with a source start of (-2,
        // -1), destination (0, 0) keeps its 7 and destination (2, 1) receives source (0, 0).
        const bool copied = ox >= 0 && oy >= 0 && ox < c.w && oy < c.h && sxx >= 0 && syy >= 0 &&
                            sxx < 4 && syy < 4;
        const std::uint32_t expected =
            copied ? Px(static_cast<int>(sxx), static_cast<int>(syy)) : 7u;
        EXPECT_EQ(dst.At(x, y), expected)
            << "case " << c.sx << "," << c.sy << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
