// The view's background goes everywhere but on the rectangles the pages cover: checked pixel by
// pixel for rectangles cut by the view's edges, empty ones and ones next to each other, in a view
// whose rows are as long as its width and in one inside a wider buffer.
#include "preview/view_background.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kStale = 0xFF123456u;
constexpr std::uint32_t kBackground = 0xFF565656u;

bool Inside(const PixelRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(ViewBackground, PaintsEveryPixelButThoseOfThePages) {
  const std::vector<std::vector<PixelRect>> cases = {
      {},                                            // no page: all background
      {{5, 3, 25, 12}},                              // one page inside
      {{-4, -2, 10, 8}, {2, 10, 40, 30}},            // cut by the top, left, right and bottom
      {{0, 0, 30, 5}, {3, 5, 27, 9}, {8, 9, 9, 9}},  // touching pages, then an empty one
      {{4, 2, 6, 12}, {10, 12, 20, 18}},             // a narrow page on a wide one
      {{0, 0, 30, 20}},                              // the whole view
      {{7, 25, 12, 40}},                             // below the view
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    Rgb32Image view(30, 20, kStale);
    // A view inside a wider buffer, so that the rows' stride is not their width.
    Rgb32Image buffer(37, 20, kStale);
    for (Rgb32Image* target : {&view, &buffer}) {
      ViewBackground background({target->pixels.data(), 30, 20, target->width}, kBackground);
      for (const PixelRect& page : cases[c]) background.PaintAround(page);
      background.PaintRest();
      for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < target->width; ++x) {
          bool covered = x >= 30;  // beyond the view's width
          for (const PixelRect& page : cases[c]) covered = covered || Inside(page, x, y);
          EXPECT_EQ(target->At(x, y), covered ? kStale : kBackground)
              << "case " << c << " at " << x << ", " << y << " stride " << target->width;
        }
      }
    }
  }
}

}  // namespace
