// The capture draw device and the drawing groups and pictures made from its records.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/capture/capture_draw_device.h"
#include "engine/capture/capture_session.h"
#include "engine/draw_capture.h"
#include "engine/draw_groups.h"
#include "engine/mupdf_context.h"
#include "engine/page_run.h"
#include "mupdf_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

using Resources = std::function<void(PdfFixture&, int)>;

class DrawCaptureTest : public ::testing::Test {
 protected:
  // Saves a page of one content stream and returns its path.
  std::filesystem::path SavePage(const std::string& content, const Resources& resources) {
    PdfFixture pdf;
    const int index = pdf.AddPage(content);
    // Resources need the index the page was given, so they are added after the page and before the
    // file is saved.
    if (resources) resources(pdf, index);
    const auto path = dir_ / ("page" + std::to_string(count_++) + ".pdf");
    pdf.Save(path);
    return path;
  }

  // The page of one content stream, captured at 120 dpi. Marked image areas are given to the page
  // before the capture.
  std::unique_ptr<nsPDFData::CTextPage> CapturePage(const std::string& content,
                                                    const Resources& resources = {},
                                                    std::vector<CPageArea*> marked = {}) {
    OpenedPdf opened(SavePage(content, resources));
    EXPECT_TRUE(opened.ok());
    auto page = std::make_unique<nsPDFData::CTextPage>();
    // The page stores plain pointers to the areas, so the caller has to keep them alive as long as
    // the page uses them.
    page->markedImageAreas = std::move(marked);
    EXPECT_TRUE(CapturePageDrawings(opened.ctx(), opened.doc(), 1, *page));
    // The page is read after `opened` has been destroyed at this return, so what the capture puts
    // into it may not point into the document.
    return page;
  }

  TempDir dir_;
  int count_ = 0;
};

TEST_F(DrawCaptureTest, ThinFilledRectangleBecomesOneStrokedLine) {
  // The PDF has its origin at the bottom left, the page data at the top left. The rectangle, 2
  // wide and 100 high, turns into its centre line: x is 1 and y runs from 792 - 100 = 692 to 792.
  // Its width of 2 becomes the line width.
  auto page = CapturePage("0 0 2 100 re f");
  ASSERT_EQ(page->drawGroups.size(), 1u);
  const DrawGroup& g = *page->drawGroups[0];
  ASSERT_EQ(g.items.size(), 1u);
  const DrawItem& line = *g.items[0];
  EXPECT_EQ(line.isStroked, 1);
  EXPECT_EQ(g.filled, 0);
  EXPECT_NEAR(line.lineWidth, 2.0f, 1e-3);
  EXPECT_NEAR(line.points.x0, 1.0f, 1e-3);
  EXPECT_NEAR(line.points.x1, 1.0f, 1e-3);
  EXPECT_NEAR(line.points.y0, 692.0f, 1e-2);
  EXPECT_NEAR(line.points.y1, 792.0f, 1e-2);
}

TEST_F(DrawCaptureTest, RectangleWiderThanThreePointsStaysFilled) {
  // At 3.2 points the shorter side is over the limit of 3, so the rectangle keeps its fill and its
  // four edges.
  auto page = CapturePage("100 100 3.2 100 re f");
  ASSERT_EQ(page->drawGroups.size(), 1u);
  EXPECT_EQ(page->drawGroups[0]->filled, 1);
  EXPECT_EQ(page->drawGroups[0]->items.size(), 4u);
  EXPECT_EQ(page->drawGroups[0]->items[0]->isStroked, 0);
}

TEST_F(DrawCaptureTest, DashPatternsAreClassified) {
  const char* patterns[] = {"[3 3]", "[4 2]", "[1]", "[5]", "[10]", "[6 2 1 2]", "[1 2 1 2]", "[]"};
  // Each entry belongs to the pattern at the same position in `patterns`. The cm after each stroke
  // is not undone, so every line is drawn 50 points below the last, from 700 down to 350, and each
  // gives a group of its own in that order.
  const int expected[] = {2, 1, 2, 3, 4, 3, 2, 0};
  std::string content;
  for (const char* p : patterns)
    content += std::string(p) + " 0 d 50 700 m 300 700 l S 1 0 0 1 0 -50 cm\n";
  auto page = CapturePage(content);
  ASSERT_EQ(page->drawGroups.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(patterns[i]);
    ASSERT_EQ(page->drawGroups[i]->items.size(), 1u);
    EXPECT_EQ(page->drawGroups[i]->items[0]->dash, expected[i]);
  }
}

TEST_F(DrawCaptureTest, ShortOrLongDashPatternsAreSolid) {
  const float tiny[] = {0.1f, 0.1f};
  // A pattern is judged by its length on the device: 0.1 + 0.1 = 0.2 units is too fine and counts
  // as solid, while the scale of 10 brings the same pattern to 2 units.
  EXPECT_EQ(ClassifyDash(tiny, 2, fz_identity), 0);
  EXPECT_EQ(ClassifyDash(tiny, 2, fz_scale(10, 10)), 2);  // 2 device units in all
  const float seven[] = {5, 1, 5, 1, 5, 1, 5};
  // Seven entries are too many and count as solid, though five and six entries are still
  // classified.
  EXPECT_EQ(ClassifyDash(seven, 7, fz_identity), 0);
  const float five[] = {5, 1, 1, 1, 1};
  EXPECT_EQ(ClassifyDash(five, 5, fz_identity), 3);
  const float dots[] = {1, 2, 1, 2, 1, 2};
  EXPECT_EQ(ClassifyDash(dots, 6, fz_identity), 2);
  const float zero[] = {0.0005f};
  EXPECT_EQ(ClassifyDash(zero, 1, fz_identity), 0);
}

TEST_F(DrawCaptureTest, WhiteFillIsVisibleOnlyOverEarlierDrawing) {
  // A white fill on bare paper is still recorded, so the list has one group, but it is marked as
  // not visible.
  auto empty = CapturePage("1 1 1 rg 100 100 200 200 re f");
  ASSERT_EQ(empty->drawGroups.size(), 1u);
  EXPECT_EQ(empty->drawGroups[0]->visible, 0);

  // Groups come in painting order. The white square lies on the black one painted before it, so it
  // can be seen and must stay visible.
  auto over = CapturePage("0 0 0 rg 100 100 200 200 re f 1 1 1 rg 150 150 50 50 re f");
  ASSERT_EQ(over->drawGroups.size(), 2u);
  EXPECT_EQ(over->drawGroups[0]->visible, 1);
  EXPECT_EQ(over->drawGroups[1]->visible, 1);

  auto light = CapturePage("0.98 0.98 0.98 rg 100 100 200 200 re f");  // 250: not near-white
  EXPECT_EQ(light->drawGroups[0]->visible, 1);
}

TEST_F(DrawCaptureTest, ColourIsBlendedWithAlphaOverWhite) {
  float out[3];
  const float red[3] = {1, 0, 0};
  // Alpha becomes a whole number up to 255, and the shift divides by 256, so a full channel comes
  // out as 254 and not 255. Other tests here expect 254 for pure red and blue for this reason.
  BlendCaptureColor(red, 1.0f, out);
  EXPECT_FLOAT_EQ(out[0], 254);  // (255 * 255) >> 8
  EXPECT_FLOAT_EQ(out[1], 0);
  BlendCaptureColor(red, 0.0f, out);
  EXPECT_FLOAT_EQ(out[1], 255);
  const float black[3] = {0, 0, 0};
  BlendCaptureColor(black, 0.5f, out);  // a = 127
  // Black adds nothing, so what is left is the share of white paper: 255 - 127 = 128.
  EXPECT_NEAR(out[0], (255 - 127) * 255 / 255.0f, 1e-3);
}

TEST_F(DrawCaptureTest, FillAndStrokeOfOneOperatorMakeOneGroup) {
  auto page = CapturePage("0 0 1 rg 1 0 0 RG 5 w 100 100 200 100 re B");
  ASSERT_EQ(page->drawGroups.size(), 1u);
  const DrawGroup& g = *page->drawGroups[0];
  EXPECT_EQ(g.filled, 1);
  // The fill colour sits on the group and the stroke colour on each edge, so one group can hold
  // both: blue 254 here, red 254 on the items.
  EXPECT_DOUBLE_EQ(g.blue, 254);
  ASSERT_EQ(g.items.size(), 4u);
  for (const auto& item : g.items) {
    EXPECT_EQ(item->isStroked, 1);
    EXPECT_NEAR(item->lineWidth, 5.0f, 1e-3);
    EXPECT_DOUBLE_EQ(item->red, 254);
    EXPECT_DOUBLE_EQ(item->blue, 0);
  }
  // The box grew by half the stroke width on each side, then the group's by half the widest.
  EXPECT_NEAR(g.bounds.x, 100 - 2 - 2.5f, 1.01);
}

// Builds one path of squares 50 wide at a step of 100, turned about the point 300, 400 and filled
// by a single f, so they are subpaths of one drawing. std::to_string writes plain decimals, which
// matters because PDF numbers may not use exponent notation.
std::string RotatedSquares(double degrees, int squares) {
  const double r = degrees * 3.14159265358979 / 180;
  std::string content = "q " + std::to_string(std::cos(r)) + " " + std::to_string(std::sin(r)) +
                        " " + std::to_string(-std::sin(r)) + " " + std::to_string(std::cos(r)) +
                        " 300 400 cm ";
  for (int i = 0; i < squares; ++i) content += std::to_string(i * 100) + " 0 50 50 re ";
  return content + "f Q";
}

TEST_F(DrawCaptureTest, SlantedSubpathStopsTheCapture) {
  // At 10 degrees one group is left of the two squares, marked as clipped. At 5.5 degrees both are
  // close enough to upright to be captured. A path of one square is not cut short even at 30
  // degrees.
  auto ten = CapturePage(RotatedSquares(10, 2));
  ASSERT_EQ(ten->drawGroups.size(), 1u);
  EXPECT_EQ(ten->drawGroups[0]->clipped, 1);

  auto small = CapturePage(RotatedSquares(5.5, 2));
  ASSERT_EQ(small->drawGroups.size(), 2u);
  EXPECT_EQ(small->drawGroups[0]->clipped, 0);

  auto single = CapturePage(RotatedSquares(30, 1));
  ASSERT_EQ(single->drawGroups.size(), 1u);
  EXPECT_EQ(single->drawGroups[0]->items.size(), 4u);
  EXPECT_EQ(single->drawGroups[0]->clipped, 0);
}

TEST_F(DrawCaptureTest, FrameKeepsOnlyItsOuterOutline) {
  // The inner square, 110 to 290, lies wholly inside the outer one, 100 to 300, so only the outer
  // edges are recorded and the group is marked as clipped.
  auto page = CapturePage("100 100 200 200 re 110 110 180 180 re f*");
  ASSERT_EQ(page->drawGroups.size(), 1u);
  EXPECT_EQ(page->drawGroups[0]->clipped, 1);
  EXPECT_NEAR(page->drawGroups[0]->items[0]->points.x0, 100, 1e-3);

  auto apart = CapturePage("100 100 50 50 re 300 300 50 50 re f");
  EXPECT_EQ(apart->drawGroups.size(), 2u);
}

TEST_F(DrawCaptureTest, OpenFilledSubpaths) {
  auto closed = CapturePage("100 100 m 200 100 l 200 200 l f");
  ASSERT_EQ(closed->drawGroups.size(), 1u);
  EXPECT_EQ(closed->drawGroups[0]->items.size(), 3u);  // a closing piece back to the start
  EXPECT_EQ(closed->drawGroups[0]->filled, 1);

  // A single line encloses no area, so the fill is dropped and no closing piece is added.
  auto single = CapturePage("100 100 m 200 200 l f");
  ASSERT_EQ(single->drawGroups.size(), 1u);
  EXPECT_EQ(single->drawGroups[0]->filled, 0);
  EXPECT_EQ(single->drawGroups[0]->items.size(), 1u);
}

TEST_F(DrawCaptureTest, ThickStrokedLineBecomesFilledOutline) {
  // The line at y 400 is 392 from the top; 4 on each side give a filled outline from 388 to 396.
  // Its edges start with the top one and go on to the right one, whose height is the old line
  // width of 8.
  auto page = CapturePage("0 0.5 0 RG 8 w 100 400 m 200 400 l S");
  ASSERT_EQ(page->drawGroups.size(), 1u);
  const DrawGroup& g = *page->drawGroups[0];
  EXPECT_EQ(g.filled, 1);
  EXPECT_GT(g.green, 100);
  ASSERT_EQ(g.items.size(), 4u);
  const DrawItem& top = *g.items[0];
  EXPECT_NEAR(top.points.x0, 100, 1e-3);
  EXPECT_NEAR(top.points.x1, 200, 1e-3);
  EXPECT_NEAR(top.points.y0, 392 - 4, 1e-3);
  const DrawItem& right = *g.items[1];
  EXPECT_NEAR(right.points.y1 - right.points.y0, 8, 1e-3);
  for (const auto& item : g.items) {
    EXPECT_EQ(item->isStroked, 0);
    EXPECT_EQ(item->lineWidth, 1);
  }
}

TEST_F(DrawCaptureTest, DotsAndBackgroundsAreDropped) {
  // With round caps a line of no length paints a dot 10 wide, and it makes no group. The rectangle
  // after it covers far more than the 612 by 792 page and is dropped as a background.
  EXPECT_TRUE(CapturePage("1 J 10 w 100 100 m 100 100 l S")->drawGroups.empty());
  EXPECT_TRUE(CapturePage("0 0 1 rg -200 -200 20000 20000 re f")->drawGroups.empty());
}

TEST_F(DrawCaptureTest, RuleRunningOffThePageEndsAtItsEdge) {
  auto page = CapturePage("2 w 500 400 m 632 400 l S");
  ASSERT_EQ(page->drawGroups.size(), 1u);
  const DrawItem& rule = *page->drawGroups[0]->items[0];
  EXPECT_NEAR(rule.points.x0, 500, 1e-3);
  EXPECT_NEAR(rule.points.x1, 612, 1e-3);
  // The line is cut at the page width of 612, 20 short of where it was drawn to, and the box may
  // not reach past that edge either; 0.001 allows for rounding.
  EXPECT_LE(page->drawGroups[0]->bounds.x + page->drawGroups[0]->bounds.width, 612.001f);
}

TEST_F(DrawCaptureTest, ClippedShapesAreMarked) {
  auto page = CapturePage("q 100 100 50 50 re W n 0 0 1 rg 50 50 300 300 re f Q");
  ASSERT_EQ(page->drawGroups.size(), 1u);
  const DrawGroup& g = *page->drawGroups[0];
  EXPECT_EQ(g.clipped, 1);
  // clipRect holds the clip that was in force, 50 wide, not the 300 of the square.
  EXPECT_NEAR(g.clipRect.width, 50, 1.5);
}

TEST_F(DrawCaptureTest, PicturePlacements) {
  const auto picture = [](PdfFixture& pdf, int page) {
    pdf.AddImage(page, "Im1", 4, 4, GradientRgb(4, 4));
  };
  // 0.6 pt is one device unit at 120 dpi.
  EXPECT_TRUE(CapturePage("q 0.6 0 0 0.6 72 600 cm /Im1 Do Q", picture)->images.empty());
  auto narrow = CapturePage("q 0.6 0 0 3 72 600 cm /Im1 Do Q", picture);
  ASSERT_EQ(narrow->images.size(), 1u);
  EXPECT_FLOAT_EQ(narrow->images.front()->pixelWidth, 1);
  EXPECT_FLOAT_EQ(narrow->images.front()->pixelHeight, 5);

  auto placed = CapturePage("q 144 0 0 72 72 600 cm /Im1 Do Q", picture);
  ASSERT_EQ(placed->images.size(), 1u);
  const ImageItem& item = *placed->images.front();
  EXPECT_FLOAT_EQ(item.rect.x, 72);
  // The top edge is 792 - 600 - 72 = 120 from the top of the page. The pixel size below is 144 *
  // 120 / 72 = 240 by 120, without the extra point the rectangle gets.
  EXPECT_FLOAT_EQ(item.rect.y, 120);
  EXPECT_FLOAT_EQ(item.rect.width, 145);  // whole points, the far edges one further
  EXPECT_FLOAT_EQ(item.pixelWidth, 240);
  EXPECT_FLOAT_EQ(item.pixelHeight, 120);
  EXPECT_EQ(item.insideClip, 0);
  EXPECT_GT(item.displayItemNo, 0);
  EXPECT_EQ(item.ordinal, 1);
}

TEST_F(DrawCaptureTest, ShadingsAndTilesArePlacementsInsideClips) {
  // sh paints the whole of the current clip, so a shading has no outline of its own; its placement
  // is the size of the clip, 100 wide and one further for the far edge.
  const auto shading = [](PdfFixture& pdf, int page) {
    pdf.AddResource(
        page, "Shading", "Sh1",
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
        "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>");
  };
  auto shaded = CapturePage("q 100 100 100 50 re W n /Sh1 sh Q", shading);
  ASSERT_EQ(shaded->images.size(), 1u);
  EXPECT_EQ(shaded->images.front()->insideClip, 1);
  EXPECT_NEAR(shaded->images.front()->rect.width, 101, 1.5);

  const auto pattern = [](PdfFixture& pdf, int page) {
    pdf.AddStreamResource(
        page, "Pattern", "P1",
        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
        "/Resources << >> >>",
        "0 0 1 rg 0 0 5 5 re f");
  };
  auto tiled =
      CapturePage("/Pattern cs /P1 scn 100 100 200 100 re f 1 0 0 rg 400 400 50 50 re f", pattern);
  // Nothing inside a tile is captured; the fill after it is.
  ASSERT_EQ(tiled->drawGroups.size(), 1u);
  EXPECT_NEAR(tiled->drawGroups[0]->items[0]->points.x0, 400, 1e-3);
  ASSERT_EQ(tiled->images.size(), 1u);
  EXPECT_EQ(tiled->images.front()->insideClip, 1);
  EXPECT_NEAR(tiled->images.front()->rect.width, 201, 1.5);
}

TEST_F(DrawCaptureTest, MarkedImageAreasTakeDrawingsAndPictures) {
  CPageArea area;
  area.kind = kAreaImage;
  // The area counts from the top, the content from the bottom: the first square at 600 to 650
  // lands at 142 to 192 and the picture at 500 to 600 lands at 192 to 292, both inside. The second
  // square starts at x 400, outside.
  area.rect = {50, 50, 300, 300};
  const auto picture = [](PdfFixture& pdf, int page) {
    pdf.AddImage(page, "Im1", 4, 4, GradientRgb(4, 4));
  };
  auto page = CapturePage(
      "100 600 50 50 re f 400 100 50 50 re f q 100 0 0 100 100 500 cm /Im1 Do Q", picture, {&area});
  ASSERT_EQ(page->drawGroups.size(), 1u);  // the square inside the area is gone
  EXPECT_NEAR(page->drawGroups[0]->items[0]->points.x0, 400, 1e-3);
  EXPECT_TRUE(page->images.empty());
}

TEST_F(DrawCaptureTest, GlyphsMostlyOutsideTheClipAreHidden) {
  const auto font = [](PdfFixture& pdf, int page) { pdf.AddFont(page, "F1"); };
  // The hidden glyphs the capture render of a page files in the page run's session.
  const auto hiddenGlyphs = [&](const std::string& content) {
    OpenedPdf opened(SavePage(content, font));
    PageRun run;
    run.ctx = opened.ctx();
    EXPECT_TRUE(LoadAndRecordPage(run, opened.doc(), 1));
    EXPECT_TRUE(RunCaptureRender(run, CaptureBoxes::kClear));
    // Returned as a copy, because `run` and its session end with this call.
    return run.session.hiddenGlyphRecords;
  };
  // Two glyphs: "I" across the clip's left edge, five of its seven device columns outside; "M"
  // inside.
  const auto records = hiddenGlyphs("q 100 0 200 792 re W n BT /F1 40 Tf 93 400 Td (IM) Tj ET Q");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].glyphs, std::vector<std::uint16_t>{0});

  EXPECT_TRUE(hiddenGlyphs("BT /F1 40 Tf 93 400 Td (IM) Tj ET").empty());
}

TEST_F(DrawCaptureTest, CaptureWithoutRasterRecordsTheSame) {
  const auto resources = [](PdfFixture& pdf, int page) {
    pdf.AddFont(page, "F1");
    pdf.AddImage(page, "Im1", 4, 4, GradientRgb(4, 4));
  };
  const std::string content =
      "1 1 1 rg 50 50 80 80 re f 0 0 1 rg 60 60 30 30 re f 0 G 2 w 100 700 m 400 700 l S "
      "q 100 0 200 792 re W n BT /F1 40 Tf 93 400 Td (IM) Tj ET "
      "q 100 0 0 100 120 500 cm /Im1 Do Q Q 1 0 0 rg 400 400 50 50 re f";
  const std::filesystem::path path = SavePage(content, resources);
  struct Captured {
    CaptureSession session;
    nsPDFData::CTextPage page;
    bool painted = false;
  };
  const auto capture = [&](CaptureRaster raster, Captured& out) {
    OpenedPdf opened(path);
    PageRun run;
    run.ctx = opened.ctx();
    ASSERT_TRUE(LoadAndRecordPage(run, opened.doc(), 1));
    ASSERT_TRUE(RunCaptureRender(run, CaptureBoxes::kClear, raster));
    out.painted = run.capture != nullptr;
    // The groups and placements are built from the device's records and not from pixels, which is
    // why they can be made with no raster at all.
    BuildDrawGroups(run.captureDevice, out.page);
    CollectPageImages(run.captureDevice, out.page);
    out.session = run.session;
  };
  Captured painted, recorded;
  capture(CaptureRaster::kPainted, painted);
  capture(CaptureRaster::kNone, recorded);
  EXPECT_TRUE(painted.painted);
  EXPECT_FALSE(recorded.painted);

  ASSERT_EQ(painted.session.captureRects.size(), recorded.session.captureRects.size());
  for (std::size_t i = 0; i < painted.session.captureRects.size(); ++i) {
    const CaptureRect& a = painted.session.captureRects[i];
    const CaptureRect& b = recorded.session.captureRects[i];
    EXPECT_EQ(std::vector<int>({a.x0, a.y0, a.x1, a.y1}),
              std::vector<int>({b.x0, b.y0, b.x1, b.y1}));
  }
  ASSERT_EQ(painted.session.hiddenGlyphRecords.size(), 1u);
  ASSERT_EQ(recorded.session.hiddenGlyphRecords.size(), 1u);
  EXPECT_EQ(painted.session.hiddenGlyphRecords[0].glyphs,
            recorded.session.hiddenGlyphRecords[0].glyphs);
  ASSERT_EQ(painted.page.drawGroups.size(), recorded.page.drawGroups.size());
  // Two empty lists would agree as well, so the page has to have given some groups.
  ASSERT_FALSE(painted.page.drawGroups.empty());
  for (std::size_t i = 0; i < painted.page.drawGroups.size(); ++i) {
    const auto& a = painted.page.drawGroups[i];
    const auto& b = recorded.page.drawGroups[i];
    ASSERT_EQ(a->items.size(), b->items.size());
    EXPECT_EQ(a->items[0]->points.x0, b->items[0]->points.x0);
    EXPECT_EQ(a->items[0]->points.y0, b->items[0]->points.y0);
  }
  ASSERT_EQ(painted.page.images.size(), 1u);
  ASSERT_EQ(recorded.page.images.size(), 1u);
  EXPECT_EQ(painted.page.images.front()->rect.x, recorded.page.images.front()->rect.x);
  EXPECT_EQ(painted.page.images.front()->rect.width, recorded.page.images.front()->rect.width);
}

// A crop is rendered onto opaque white without alpha, straight into the form the pictures take;
// its pixels are those of the same render with alpha, over translucent fills, blend modes and
// groups as much as over plain drawings, in both draw modes.
TEST_F(DrawCaptureTest, CropRenderPaintsAsTheRenderWithAlpha) {
  const auto resources = [](PdfFixture& pdf, int page) {
    pdf.AddFont(page, "F1");
    pdf.AddImage(page, "Im1", 4, 4, GradientRgb(4, 4));
    pdf.AddResource(page, "ExtGState", "Half", "<< /ca 0.5 /CA 0.5 >>");
    pdf.AddResource(page, "ExtGState", "Mul", "<< /BM /Multiply /ca 0.8 >>");
    // A knockout group: where the two squares overlap, 60 to 130 across, the half transparent
    // second one lets the group's backdrop show through and not the first square. With /I false
    // that backdrop is what the page already shows.
    pdf.AddStreamResource(page, "XObject", "Knock",
                          "<< /Subtype /Form /BBox [0 0 200 150] /Group << /S /Transparency /I "
                          "false /K true >> /Resources << /ExtGState << /Half << /ca 0.5 >> >> >> "
                          ">>",
                          "0 1 0 rg 10 10 120 70 re f /Half gs 1 0 1 rg 60 40 120 70 re f");
    // An isolated group: it is composed on a transparent ground of its own and only then laid on
    // the page, here at half strength through the Half state of the content that calls it.
    pdf.AddStreamResource(page, "XObject", "Alone",
                          "<< /Subtype /Form /BBox [0 0 200 150] /Group << /S /Transparency /I "
                          "true >> >>",
                          "1 1 0 rg 20 20 160 110 re f");
  };
  const char* contents[] = {
      ("q 200 0 0 150 100 500 cm /Im1 Do Q BT /F1 40 Tf 110 560 Td (IM) Tj ET 0 G 2 w 90 520 m "
       "320 640 l S"),
      "q 200 0 0 150 100 500 cm /Im1 Do Q q /Half gs 1 0 0 rg 150 530 100 60 re f Q",
      "q 200 0 0 150 100 500 cm /Im1 Do Q q /Mul gs 1 0 0 1 100 500 cm /Knock Do Q",
      "q 200 0 0 150 100 500 cm /Im1 Do Q q /Half gs 1 0 0 1 100 500 cm /Alone Do Q",
  };
  for (const char* content : contents) {
    for (DrawReplayMode mode : {DrawReplayMode::kCapture, DrawReplayMode::kPlainRender}) {
      OpenedPdf opened(SavePage(content, resources));
      PageRun run;
      run.ctx = opened.ctx();
      run.session.renderDpi = 120;
      ASSERT_TRUE(LoadAndRecordPage(run, opened.doc(), 1));
      ASSERT_TRUE(RunCaptureRender(run, CaptureBoxes::kClear, CaptureRaster::kNone));
      // Set after the capture render, so only the two crops being compared are painted in this
      // mode.
      run.session.drawMode = mode;
      const fz_irect box = fz_round_rect(fz_transform_rect({90, 130, 340, 300}, run.scale));
      fz_pixmap* crop = RenderAgainPart(run, box);
      fz_pixmap* withAlpha =
          RenderRunPixmapPart(run, run.scale, box, fz_device_rgb(run.ctx), PagePainter::kCapture);
      ASSERT_NE(crop, nullptr) << content;
      ASSERT_NE(withAlpha, nullptr) << content;
      EXPECT_EQ(fz_pixmap_alpha(run.ctx, crop), 0) << content;
      const int w = fz_pixmap_width(run.ctx, crop), h = fz_pixmap_height(run.ctx, crop);
      ASSERT_EQ(w, fz_pixmap_width(run.ctx, withAlpha));
      ASSERT_EQ(h, fz_pixmap_height(run.ctx, withAlpha));
      const unsigned char* a = fz_pixmap_samples(run.ctx, crop);
      const unsigned char* b = fz_pixmap_samples(run.ctx, withAlpha);
      const std::ptrdiff_t strideA = fz_pixmap_stride(run.ctx, crop);
      const std::ptrdiff_t strideB = fz_pixmap_stride(run.ctx, withAlpha);
      int differing = 0, coloured = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          for (int k = 0; k < 3; ++k) {
            // The crop has three bytes a pixel and the other render four, the last being alpha, so
            // each needs its own step; only the colours are compared.
            const unsigned char pa = a[y * strideA + x * 3 + k];
            if (pa != b[y * strideB + x * 4 + k]) ++differing;
            if (pa != 255) ++coloured;
          }
        }
      }
      EXPECT_EQ(differing, 0) << content;
      EXPECT_GT(coloured, 0) << content;  // the crop shows something
      fz_drop_pixmap(run.ctx, crop);
      fz_drop_pixmap(run.ctx, withAlpha);
    }
  }
}

// Crops rendered on other threads, each in a context cloned from the page's and a replay
// session of its own, paint the pixels of a crop rendered on the page's thread, several at once,
// and leave the page's session as it was.
TEST_F(DrawCaptureTest, CropsRenderedOnOtherThreadsPaintAsOnThePagesThread) {
  OpenedPdf opened(SavePage(
      "q 200 0 0 150 100 500 cm /Im1 Do Q BT /F1 40 Tf 110 560 Td (IM) Tj ET 1 0 0 rg 150 530 "
      "100 60 re f 0 G 2 w 90 520 m 320 640 l S",
      [](PdfFixture& pdf, int page) {
        pdf.AddFont(page, "F1");
        pdf.AddImage(page, "Im1", 4, 4, GradientRgb(4, 4));
      }));
  PageRun run;
  run.ctx = opened.ctx();
  run.session.renderDpi = 120;
  ASSERT_TRUE(LoadAndRecordPage(run, opened.doc(), 1));
  ASSERT_TRUE(RunCaptureRender(run, CaptureBoxes::kClear, CaptureRaster::kNone));
  const std::size_t rectsBefore = run.session.captureRects.size();
  const fz_irect box = fz_round_rect(fz_transform_rect({90, 130, 340, 300}, run.scale));
  fz_pixmap* here = RenderAgainPart(run, box);
  ASSERT_NE(here, nullptr);
  const std::size_t bytes = RgbRasterBytes(box);
  // The buffer size for the threads and the pixel copy below both rely on rows without padding, so
  // that stride times height is exactly `bytes`.
  ASSERT_EQ(static_cast<std::size_t>(fz_pixmap_stride(run.ctx, here)) *
                static_cast<std::size_t>(fz_pixmap_height(run.ctx, here)),
            bytes);
  const std::vector<unsigned char> expected(fz_pixmap_samples(run.ctx, here),
                                            fz_pixmap_samples(run.ctx, here) + bytes);
  fz_drop_pixmap(run.ctx, here);
  run.session.captureRects.resize(rectsBefore);  // what the crop found here is not looked at

  constexpr int kThreads = 3;
  // Sized before the threads start, so no reallocation moves a vector while a thread writes to it;
  // each thread touches its own entry alone.
  std::vector<std::vector<unsigned char>> painted(kThreads);
  std::vector<fz_context*> contexts;
  // A MuPDF context may not be used by two threads at once, so each thread gets a clone, made here
  // on the page's thread before the work begins.
  for (int i = 0; i < kThreads; ++i) contexts.push_back(CloneEngineContext(run.ctx));
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // `i` is captured by value because the loop changes it while the threads run; what is captured
    // by reference lives until the joins below.
    threads.emplace_back([&, i] {
      fz_context* ctx = contexts[static_cast<std::size_t>(i)];
      if (ctx == nullptr) return;
      CaptureSession session = ReplaySessionOf(run.session);
      std::vector<unsigned char>& out = painted[static_cast<std::size_t>(i)];
      out.assign(bytes, 0);
      // Paints straight into `out`, so the pixels are still there once the pixmap is dropped.
      fz_pixmap* pix = RenderPartIn(run, ctx, session, box, out.data(), out.size());
      if (pix == nullptr) out.clear();
      fz_drop_pixmap(ctx, pix);
      // Last, because the pixmap has to be dropped while its context still exists.
      DropEngineContext(ctx);
    });
  }
  // All joins come before the first ASSERT on the results: returning while a thread is still
  // joinable would end the whole program.
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_NE(contexts[static_cast<std::size_t>(i)], nullptr);
    EXPECT_EQ(painted[static_cast<std::size_t>(i)], expected) << i;
  }
  EXPECT_EQ(run.session.captureRects.size(), rectsBefore);
}

// A page of text alone (clipped or not) leaves nothing to cut out of a raster: the capture
// render paints none, and records the glyphs the clip hides all the same. A page that draws
// anything else gets its raster.
TEST_F(DrawCaptureTest, TextAloneIsCapturedWithoutARaster) {
  const auto font = [](PdfFixture& pdf, int page) { pdf.AddFont(page, "F1"); };
  struct Case {
    const char* content;
    bool painted;
    std::size_t hiddenRecords;
  } cases[] = {
      {"BT /F1 40 Tf 93 400 Td (IM) Tj ET", false, 0},
      {"q 100 0 200 792 re W n BT /F1 40 Tf 93 400 Td (IM) Tj ET Q", false, 1},
      {"BT /F1 40 Tf 93 400 Td (IM) Tj ET 400 400 50 50 re f", true, 0},
  };
  for (const Case& c : cases) {
    OpenedPdf opened(SavePage(c.content, font));
    PageRun run;
    run.ctx = opened.ctx();
    ASSERT_TRUE(LoadAndRecordPage(run, opened.doc(), 1));
    ASSERT_TRUE(RunCaptureRender(run, CaptureBoxes::kClear, CaptureRaster::kPainted));
    EXPECT_EQ(run.capture != nullptr, c.painted) << c.content;
    EXPECT_EQ(run.session.hiddenGlyphRecords.size(), c.hiddenRecords) << c.content;
  }
}

TEST_F(DrawCaptureTest, StrokeWidthIsFlooredToOneDeviceUnit) {
  // A PDF width of 0 asks for the thinnest line the device can draw: 72 / 120 = 0.6 points.
  auto page = CapturePage("0 w 100 400 m 300 400 l S");
  ASSERT_EQ(page->drawGroups.size(), 1u);
  EXPECT_NEAR(page->drawGroups[0]->items[0]->lineWidth, 0.6f, 1e-3);  // 1 device unit at 120 dpi
}

// Renders page 1 through a capture device at 120 dpi in the given draw mode, with `session`
// (which must outlive a kept device).
fz_pixmap* CaptureRender(OpenedPdf& pdf, DisplayItemList* list, CaptureSession& session,
                         DrawReplayMode mode, bool keepDevice, fz_device** kept) {
  fz_context* ctx = pdf.ctx();
  session.drawMode = mode;
  const fz_matrix ctm = fz_scale(120.0f / 72, 120.0f / 72);
  fz_pixmap* pix = nullptr;
  fz_device* dev = nullptr;
  // MuPDF's try is built on setjmp, so locals changed inside it and read after a throw must be
  // marked, or their values are undefined.
  fz_var(pix);
  fz_var(dev);
  fz_try(ctx) {
    const fz_irect box = fz_round_rect(fz_transform_rect(fz_make_rect(0, 0, 612, 792), ctm));
    pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 0);
    // A new pixmap starts with undefined samples, so white paper is painted in first.
    fz_clear_pixmap_with_value(ctx, pix, 255);
    dev = NewCaptureDrawDevice(ctx, pix, session);
    ReplayDisplayItems(ctx, *list, dev, session, ctm, box);
    // Closing finishes pending work and has to come before the drop. A kept device is closed as
    // well; its records can still be read afterwards.
    fz_close_device(ctx, dev);
  }
  fz_catch(ctx) {
    fz_drop_pixmap(ctx, pix);
    pix = nullptr;
  }
  // With keepDevice set, the caller owns the device and drops it; otherwise `kept` is left
  // untouched.
  if (keepDevice) {
    *kept = dev;
  } else {
    fz_drop_device(ctx, dev);
  }
  return pix;
}

bool AllWhite(fz_context* ctx, fz_pixmap* pix) {
  const unsigned char* s = fz_pixmap_samples(ctx, pix);
  const std::size_t n =
      static_cast<std::size_t>(fz_pixmap_stride(ctx, pix)) * fz_pixmap_height(ctx, pix);
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] != 255) return false;
  }
  return true;
}

TEST_F(DrawCaptureTest, CapturePaintsNoGlyphsAndRendersLikeTheDrawDevice) {
  PdfFixture fixture;
  const int index = fixture.AddPage(
      "0 0.5 1 rg 50 50 100 100 re f 1 0 0 RG 3 w 200 200 m 400 300 l S "
      "q 300 500 100 100 re W n BT /F1 30 Tf 280 520 Td (Clip me) Tj ET Q "
      "BT /F1 24 Tf 72 700 Td (Hello) Tj ET q 100 0 0 50 300 600 cm /Im1 Do Q");
  fixture.AddFont(index, "F1");
  fixture.AddImage(index, "Im1", 8, 8, GradientRgb(8, 8));
  fixture.Save(dir_ / "mixed.pdf");
  OpenedPdf pdf(dir_ / "mixed.pdf");
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  fz_context* ctx = pdf.ctx();

  fz_pixmap* plain = pdf.ReplayRender(list, 0, fz_scale(120.0f / 72, 120.0f / 72));
  CaptureSession session;
  fz_device* unused = nullptr;
  // In plain mode the capture device has to paint exactly what the ordinary draw device does,
  // glyphs included: not one channel may differ.
  fz_pixmap* painted =
      CaptureRender(pdf, list, session, DrawReplayMode::kPlainRender, false, &unused);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(MaxChannelDifference(ctx, plain, painted), 0);

  fz_device* dev = nullptr;
  fz_pixmap* captured = CaptureRender(pdf, list, session, DrawReplayMode::kCapture, true, &dev);
  ASSERT_NE(captured, nullptr);
  EXPECT_TRUE(IsCaptureDrawDevice(dev));
  nsPDFData::CTextPage page;
  page.rect = {0, 0, 612, 792};
  BuildDrawGroups(dev, page);
  CollectPageImages(dev, page);
  // The blue square and the red line; text, clip path and picture add no group.
  EXPECT_EQ(page.drawGroups.size(), 2u);
  EXPECT_EQ(page.images.size(), 1u);
  EXPECT_TRUE(TakeCapturedPaths(dev).empty());  // handed over once
  fz_drop_device(ctx, dev);

  // Without glyphs the text area of the capture raster is white.
  const int stride = fz_pixmap_stride(ctx, captured);
  const unsigned char* s = fz_pixmap_samples(ctx, captured);
  bool textWhite = true;
  // A band around Hello, 690 to 730 points up from the bottom, which is rows 103 to 170 at 120
  // dpi. The text is filled with 0 0.5 1, so a painted glyph would bring the red byte, the only
  // one tested, down to 0.
  for (int y = static_cast<int>((792 - 730) * 120 / 72.0);
       y < static_cast<int>((792 - 690) * 120 / 72.0); ++y) {
    for (int x = 120; x < 300; ++x) textWhite = textWhite && s[y * stride + x * 3] == 255;
  }
  EXPECT_TRUE(textWhite);
  EXPECT_FALSE(AllWhite(ctx, captured));
  // `plain` belongs to `pdf`.
  fz_drop_pixmap(ctx, painted);
  fz_drop_pixmap(ctx, captured);
}

// A page with one Type 3 font: glyph "a" paints its own red colour (d0), glyph "b" is a mask (d1).
// Written by hand; the library rebuilds the missing cross-reference table.
void WriteType3Page(const std::filesystem::path& path) {
  // The font matrix of 0.001 and a size of 100 make the 500 unit glyph square 50 points wide. Td
  // moves from the start of the line, so b begins at 100 + 300 = 400.
  const std::string content = "0 0 1 rg BT /T3 100 Tf 100 400 Td (a) Tj 300 0 Td (b) Tj ET";
  const std::string a = "500 0 d0 1 0 0 rg 0 0 500 500 re f";
  // d1 declares a shape without colour of its own, so it takes the blue set in the page content.
  const std::string b = "500 0 0 0 500 500 d1 0 0 500 500 re f";
  std::string pdf = "%PDF-1.4\n";
  pdf += "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
  pdf += "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n";
  pdf +=
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
      "/Resources << /Font << /T3 5 0 R >> >> >> endobj\n";
  pdf += "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content +
         "\nendstream endobj\n";
  pdf +=
      "5 0 obj << /Type /Font /Subtype /Type3 /FontBBox [0 0 500 500] /FontMatrix [0.001 0 0 0.001 "
      "0 0] "
      "/FirstChar 97 /LastChar 98 /Widths [500 500] /Encoding << /Differences [97 /a /b] >> "
      "/CharProcs << /a 6 0 R /b 7 0 R >> >> endobj\n";
  pdf += "6 0 obj << /Length " + std::to_string(a.size()) + " >> stream\n" + a +
         "\nendstream endobj\n";
  pdf += "7 0 obj << /Length " + std::to_string(b.size()) + " >> stream\n" + b +
         "\nendstream endobj\n";
  pdf += "trailer << /Root 1 0 R >>\n%%EOF\n";
  std::ofstream(path, std::ios::binary) << pdf;
}

// How many pixels of an RGB raster inside a box of device units pass `test`.
int CountPixels(fz_context* ctx, fz_pixmap* pix, int x0, int y0, int x1, int y1,
                bool (*test)(const unsigned char*)) {
  const int stride = fz_pixmap_stride(ctx, pix);
  const int n = fz_pixmap_components(ctx, pix);
  const unsigned char* s = fz_pixmap_samples(ctx, pix);
  int count = 0;
  // The box is half open and is not clipped to the raster, so callers must keep it inside.
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += test(s + y * stride + x * n) ? 1 : 0;
  }
  return count;
}

TEST_F(DrawCaptureTest, ColouredType3GlyphsArePaintedInTheCapture) {
  WriteType3Page(dir_ / "type3.pdf");
  OpenedPdf pdf(dir_ / "type3.pdf");
  ASSERT_TRUE(pdf.ok());
  DisplayItemList* list = pdf.Record(0);
  ASSERT_NE(list, nullptr);
  CaptureSession session;
  fz_device* unused = nullptr;
  fz_pixmap* captured = CaptureRender(pdf, list, session, DrawReplayMode::kCapture, false, &unused);
  fz_pixmap* painted =
      CaptureRender(pdf, list, session, DrawReplayMode::kPlainRender, false, &unused);
  ASSERT_NE(captured, nullptr);
  ASSERT_NE(painted, nullptr);
  fz_context* ctx = pdf.ctx();
  const auto red = [](const unsigned char* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
  const auto blue = [](const unsigned char* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; };
  // Glyph "a" covers page x 100..150, y 392..342 from the top; "b" x 400..450. At 120 dpi:
  const int top = static_cast<int>((792 - 450) * 120 / 72.0),
            bottom = static_cast<int>((792 - 400) * 120 / 72.0);
  // Whole-number division from left to right: 100 * 120 / 72 = 166, and 150 gives 250. With 120 /
  // 72 worked out first the factor would fall to 1. A square of 50 points is about 83 pixels wide,
  // some 6900 pixels in all, well over the 1000 asked for.
  const int aLeft = 100 * 120 / 72, aRight = 150 * 120 / 72, bLeft = 400 * 120 / 72,
            bRight = 450 * 120 / 72;
  EXPECT_GT(CountPixels(ctx, captured, aLeft, top, aRight, bottom, red), 1000);
  // The mask glyph is left out of the capture like ordinary text; only the plain render shows it.
  EXPECT_EQ(CountPixels(ctx, captured, bLeft, top, bRight, bottom, blue), 0);
  EXPECT_GT(CountPixels(ctx, painted, aLeft, top, aRight, bottom, red), 1000);
  EXPECT_GT(CountPixels(ctx, painted, bLeft, top, bRight, bottom, blue), 1000);
  fz_drop_pixmap(ctx, captured);
  fz_drop_pixmap(ctx, painted);
}

TEST_F(DrawCaptureTest, AnalyseCapturedRectOnHandMadeGroups) {
  CapturedPath group;
  group.filled = 1;
  group.r = 10;
  // The first corner is repeated at the end, so pairing i with i + 1 gives four edges that close
  // the 200 by 2 rectangle.
  const float corners[5][2] = {{0, 0}, {200, 0}, {200, 2}, {0, 2}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    CapturedSegment s;
    s.p0x = corners[i][0];
    s.p0y = corners[i][1];
    s.p1x = corners[i + 1][0];
    s.p1y = corners[i + 1][1];
    SegmentBounds(s);
    group.segments.push_back(s);
  }
  // 0 tells that the path was reduced: one centre line at height 1 is left, as wide as the
  // rectangle was high, 2. The colour moves from the group to the line and the fill is taken off.
  EXPECT_EQ(AnalyseCapturedRect(&group), 0);
  ASSERT_EQ(group.segments.size(), 1u);
  EXPECT_FLOAT_EQ(group.segments[0].lineWidth, 2);
  EXPECT_FLOAT_EQ(group.segments[0].p0y, 1);
  EXPECT_FLOAT_EQ(group.segments[0].r, 10);
  EXPECT_EQ(group.filled, 0);

  CapturedPath curve;
  CapturedSegment c;
  c.isCurve = 1;
  c.p1x = 10;
  SegmentBounds(c);
  curve.segments.push_back(c);
  // A curve cannot be an edge of a rectangle, so the path is not reduced and the answer is 1.
  EXPECT_EQ(AnalyseCapturedRect(&curve), 1);
}

}  // namespace
