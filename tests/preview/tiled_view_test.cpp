// Large pages are shown in tiles: the composed view must be the very picture the whole-page path
// gives, upright and turned, and only the tiles the view shows are rendered. Pages here are
// patterned so that a misplaced or misturned pixel shows; one case renders a real PDF page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "drawn_pages.h"
#include "fake_pages.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "pattern_pages.h"
#include "preview/document_page_source.h"
#include "preview/page_stack.h"
#include "preview/page_tiles.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kWholeAlways = std::numeric_limits<std::size_t>::max();

struct ViewCase {
  int rotation;
  float scrollX;
  float scrollY;
};

// Composes the same view with whole pages and with tiles; pixels may differ by `tolerance` per
// channel.
void ExpectTilesMatchWholePages(std::unique_ptr<PageSource> tiledSource,
                                std::unique_ptr<PageSource> wholeSource, float zoom,
                                const ViewCase& view, float viewWidth, float viewHeight,
                                int tolerance = 0) {
  FakeHost host;
  host.rotations[1] = view.rotation;
  host.rotations[2] = view.rotation;
  CPageStack tiled(std::move(tiledSource), host);
  tiled.SetWholePageLimit(0);
  CPageStack whole(std::move(wholeSource), host);
  whole.SetWholePageLimit(kWholeAlways);
  for (CPageStack* stack : {&tiled, &whole}) {
    stack->SetZoom(zoom);
    stack->SetScrollX(view.scrollX);
    stack->SetScrollY(view.scrollY);
  }
  const StackView a = tiled.RenderView(viewWidth, viewHeight);
  const StackView b = whole.RenderView(viewWidth, viewHeight);
  ASSERT_EQ(a.picture.width, b.picture.width);
  ASSERT_EQ(a.picture.height, b.picture.height);
  int differing = 0;
  for (std::size_t i = 0; i < a.picture.pixels.size(); ++i)
    differing += LargestChannelDifference(a.picture.pixels[i], b.picture.pixels[i]) > tolerance;
  EXPECT_EQ(differing, 0) << "rotation " << view.rotation << " at " << view.scrollX << ", "
                          << view.scrollY;
  EXPECT_EQ(a.centrePage, b.centrePage);
  EXPECT_FALSE(tiled.Cache().Contains(1) || tiled.Cache().Contains(2));
  EXPECT_TRUE(whole.Cache().Contains(1) || whole.Cache().Contains(2));
}

const ViewCase kViews[] = {
    {0, 300, 900}, {90, 300, 900}, {180, 300, 900}, {270, 300, 900},  // inside page 1
    {0, 0, 500},   {90, 10, 900},  {180, 0, 500},   {270, 10, 900},   // across the gap
    {0, -40, -30}, {90, -40, -30}, {180, -40, -30}, {270, -40, -30},  // at the top left
};

TEST(TiledView, TurnedAndUprightPagesMatchTheWholePagePicture) {
  for (const ViewCase& view : kViews) {
    // 4.5 x 3 inches at 270 dpi: a 1215 x 810 picture, three tiles across.
    ExpectTilesMatchWholePages(std::make_unique<PatternPages>(324, 216, nullptr),
                               std::make_unique<PatternPages>(324, 216, nullptr), 270, view, 700,
                               600);
  }
}

TEST(TiledView, RendersOnlyTheTilesInViewAndOnlyOnce) {
  FakeHost host;
  std::vector<PixelRect> asked;
  CPageStack stack(std::make_unique<PatternPages>(612, 792, &asked), host);
  stack.SetZoom(640);  // a 5440 x 7040 picture, about 150 MB whole
  stack.SetScrollX(2000);
  stack.SetScrollY(3000);
  stack.RenderView(800, 600);
  ASSERT_EQ(asked.size(), 1u);
  const PixelRect part = asked[0];
  EXPECT_LE(part.left, 2000);
  EXPECT_GE(part.right, 2800);
  EXPECT_LE(part.top, 3000);
  EXPECT_GE(part.bottom, 3600);
  EXPECT_LE(part.Width(), 800 + 2 * kTilePixels);
  EXPECT_LE(part.Height(), 600 + 2 * kTilePixels);
  // The tiles are kept as places in the one picture painted for them, not as copies.
  EXPECT_EQ(stack.Cache().Bytes(), std::size_t{4} * part.Width() * part.Height());
  stack.RenderView(800, 600);
  EXPECT_EQ(asked.size(), 1u);              // the same view again comes from the kept tiles
  stack.SetScrollY(stack.ScrollY() + 600);  // scrolling down asks for the new row of tiles only
  stack.RenderView(800, 600);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].Height(), kTilePixels);
}

TEST(TiledView, ViewsOverTilesPaintedAtDifferentTimesMatchAFreshView) {
  // Each step leaves some tiles kept from earlier pictures and paints the rest anew, so a view
  // draws from several pictures at their own offsets.
  const ViewCase steps[] = {{0, 700, 900}, {0, 1000, 1300}, {0, 300, 1100}, {0, 100, 400}};
  FakeHost host;
  CPageStack walking(std::make_unique<PatternPages>(612, 792, nullptr), host);
  walking.SetWholePageLimit(0);
  walking.SetZoom(300);
  for (const ViewCase& step : steps) {
    walking.SetScrollX(step.scrollX);
    walking.SetScrollY(step.scrollY);
    const StackView shown = walking.RenderView(700, 600);
    CPageStack fresh(std::make_unique<PatternPages>(612, 792, nullptr), host);
    fresh.SetWholePageLimit(0);
    fresh.SetZoom(300);
    fresh.SetScrollX(step.scrollX);
    fresh.SetScrollY(step.scrollY);
    const StackView expected = fresh.RenderView(700, 600);
    EXPECT_EQ(shown.picture.pixels, expected.picture.pixels)
        << "at " << step.scrollX << ", " << step.scrollY;
  }
}

TEST(TiledView, APartThatFailsToRenderShowsBlank) {
  FakeHost host;
  CPageStack stack(std::make_unique<FakePages>(std::vector<FakePages::Page>{{612, 792, false}}),
                   host);
  stack.SetWholePageLimit(0);
  stack.SetZoom(300);
  stack.SetScrollY(100);
  const StackView view = stack.RenderView(400, 300);
  EXPECT_EQ(view.picture.At(200, 150), kRgb32White);
}

TEST(PageTiles, QuarterTurnsMapTheShownRectangleBack) {
  const PixelSize upright{40, 30};
  const PixelRect shown{5, 7, 12, 10};
  struct Row {
    int rotation;
    PixelRect expected;
  };
  for (const Row& row : {Row{0, {5, 7, 12, 10}}, Row{90, {30, 5, 33, 12}},
                         Row{180, {28, 20, 35, 23}}, Row{270, {7, 18, 10, 25}}}) {
    const PixelRect back = UnturnedRect(shown, row.rotation, upright);
    EXPECT_EQ(back.left, row.expected.left) << row.rotation;
    EXPECT_EQ(back.top, row.expected.top) << row.rotation;
    EXPECT_EQ(back.right, row.expected.right) << row.rotation;
    EXPECT_EQ(back.bottom, row.expected.bottom) << row.rotation;
  }
}

// A real page: text, a thin diagonal line, a band and a picture, rendered by the PDF library as a
// whole and in tiles at a zoom that does not fall on whole pixels per point. A path cut by a
// tile's border is smoothed from a slightly different starting point, so its edge pixels may
// differ by a few levels; a misplaced or misturned part would differ by far more.
TEST(TiledView, ARealPageInTilesMatchesItsWholePicture) {
  TempDir dir;
  PdfFixture pdf;
  for (int i = 0; i < 2; ++i) AddDrawnPage(pdf, 300, 200, "Tiles", 200);
  pdf.Save(dir / "tiles.pdf");
  const WString path = Utf8ToWide((dir / "tiles.pdf").string());
  auto open = [&] { return std::make_unique<DocumentPageSource>(path, "", "", MeasureText); };
  for (const int rotation : {0, 90, 180, 270}) {
    // 300 x 200 points at 233 dpi: a 971 x 648 picture, two tiles across.
    ExpectTilesMatchWholePages(open(), open(), 233, {rotation, 150, 120}, 600, 500,
                               kSmoothingLevels);
  }
}

}  // namespace
