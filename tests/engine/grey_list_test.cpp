// Pages painted into a grey raster: a page that paints only grey levels is found grey, and its
// grey raster holds the very level of each sample of its RGB raster; a page with anything that
// could paint colour, or turn a colour into grey by a weighted sum, stays RGB.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/capture/capture_session.h"
#include "engine/grey_list.h"
#include "engine/page_run.h"
#include "mupdf_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

// A ruled table in grey levels with text, much as a table picture shows.
const std::string kGreyTable =
    "0.85 g 50 600 300 20 re f 0.5 w 0 G 50 620 m 350 620 l S 50 600 m 350 600 l S "
    "0.37 G 50 620 m 50 540 l S 200 620 m 200 540 l S 0.4 G 0.3 w 50 560 m 350 575 l S "
    "BT /F1 9 Tf 0.3 g 55 605 Td (Column 1) Tj ET BT /F1 9 Tf 0 g 205 585 Td (263.01) Tj ET "
    "q 50 540 300 80 re W n 0.62 g 120 550 40 7 re f Q";

// What a page's content names besides its font.
enum class Extra { kNone, kImage, kHalfAlpha, kMultiply };

struct ListCase {
  std::string content;
  Extra extra;
  RasterColours expected;
};

class GreyListTest : public ::testing::TestWithParam<ListCase> {
 protected:
  TempDir dir_;
};

TEST_P(GreyListTest, OnlyGreyLevelsPaintGreyAndGiveTheRgbLevels) {
  const ListCase& c = GetParam();
  PdfFixture fixture;
  const int index = fixture.AddPage(c.content);
  fixture.AddFont(index, "F1");
  if (c.extra == Extra::kImage) fixture.AddImage(index, "Im1", 2, 2, SolidRgb(2, 2, 90, 90, 90));
  if (c.extra == Extra::kHalfAlpha) fixture.AddResource(index, "ExtGState", "GS1", "<< /ca 0.5 >>");
  if (c.extra == Extra::kMultiply)
    fixture.AddResource(index, "ExtGState", "GS1", "<< /BM /Multiply >>");
  fixture.Save(dir_.path() / "page.pdf");
  OpenedPdf opened(dir_.path() / "page.pdf");
  ASSERT_TRUE(opened.ok());
  PageRun run;
  run.ctx = opened.ctx();
  run.session.renderDpi = 120;
  ASSERT_TRUE(LoadAndRecordPage(run, opened.doc(), 1));
  ASSERT_TRUE(RunCaptureRender(run, CaptureBoxes::kClear, CaptureRaster::kNone));
  EXPECT_EQ(ColoursOfList(run.ctx, *run.list), c.expected);
  if (c.expected != RasterColours::kGrey) return;

  const fz_irect box = fz_round_rect(fz_transform_rect({45, 160, 355, 260}, run.scale));
  CaptureSession rgbSession = ReplaySessionOf(run.session);
  CaptureSession greySession = ReplaySessionOf(run.session);
  fz_pixmap* rgb = RenderPartIn(run, run.ctx, rgbSession, box);
  fz_pixmap* grey = RenderPartIn(run, run.ctx, greySession, box, nullptr, 0, RasterColours::kGrey);
  ASSERT_NE(rgb, nullptr);
  ASSERT_NE(grey, nullptr);
  ASSERT_EQ(fz_pixmap_components(run.ctx, grey), 1);
  ASSERT_EQ(fz_pixmap_width(run.ctx, grey), fz_pixmap_width(run.ctx, rgb));
  ASSERT_EQ(fz_pixmap_height(run.ctx, grey), fz_pixmap_height(run.ctx, rgb));
  const int width = fz_pixmap_width(run.ctx, grey);
  const int height = fz_pixmap_height(run.ctx, grey);
  int differing = 0, painted = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char level =
          fz_pixmap_samples(run.ctx, grey)[y * fz_pixmap_stride(run.ctx, grey) + x];
      const unsigned char* pixel =
          fz_pixmap_samples(run.ctx, rgb) + y * fz_pixmap_stride(run.ctx, rgb) + 3 * x;
      if (pixel[0] != level || pixel[1] != level || pixel[2] != level) ++differing;
      if (level != 255) ++painted;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(painted, width);  // the box shows the table
  fz_drop_pixmap(run.ctx, grey);
  fz_drop_pixmap(run.ctx, rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, GreyListTest,
    ::testing::Values(
        ListCase{kGreyTable, Extra::kNone, RasterColours::kGrey},
        // RGB black is painted as black in either raster.
        ListCase{"0 0 0 rg BT /F1 12 Tf 55 605 Td (Black as RGB) Tj ET 0 0 0 RG 50 560 m 300 "
                 "600 l S",
                 Extra::kNone, RasterColours::kGrey},
        // A see-through grey is blended alike in each sample.
        ListCase{kGreyTable + " /GS1 gs 0.2 g 60 570 200 30 re f", Extra::kHalfAlpha,
                 RasterColours::kGrey},
        ListCase{kGreyTable + " 1 0 0 rg 60 570 30 8 re f", Extra::kNone, RasterColours::kRgb},
        // A grey given as RGB is turned into grey by a weighted sum, which need not give it back.
        ListCase{kGreyTable + " 0.5 0.5 0.5 RG 60 570 m 90 570 l S", Extra::kNone,
                 RasterColours::kRgb},
        ListCase{kGreyTable + " 0 0 0 1 k 60 570 30 8 re f", Extra::kNone, RasterColours::kRgb},
        ListCase{kGreyTable + " q 40 0 0 30 60 560 cm /Im1 Do Q", Extra::kImage,
                 RasterColours::kRgb},
        ListCase{kGreyTable + " /GS1 gs 0.2 g 60 570 200 30 re f", Extra::kMultiply,
                 RasterColours::kRgb}));

}  // namespace
