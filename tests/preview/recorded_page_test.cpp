// The preview paints pages straight into pictures it keeps or reuses, from pages it records once:
// the pixels must be those of a fresh render of the page through the engine's thumbnail (the
// earlier route), whatever the buffer held before, and a page painted tile by tile from its kept
// recording must match its whole picture. What is kept recorded stays bounded to shown pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "drawn_pages.h"
#include "engine/doc_processor.h"
#include "engine/thumbnail.h"
#include "fake_pages.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "preview/document_page_source.h"
#include "preview/page_picture.h"
#include "preview/page_stack.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

// Any pixel the buffer held before it was used again.
constexpr std::uint32_t kStale = 0xFF123456u;

// Pixels of `a` that differ from `b` by more than `tolerance` in a channel; -1 for other sizes.
int DifferingPixels(const Rgb32Image& a, const Rgb32Image& b, int tolerance = 0) {
  if (a.width != b.width || a.height != b.height) return -1;
  int differing = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    differing += LargestChannelDifference(a.pixels[i], b.pixels[i]) > tolerance;
  return differing;
}

// Three drawn pages, of a size that does not fall on whole pixels at the zooms below.
class RecordedPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PdfFixture pdf;
    for (int i = 0; i < 3; ++i)
      AddDrawnPage(pdf, 300.5f, 200.25f, "Kept", static_cast<std::uint8_t>(200 - i * 50));
    pdf.Save(dir_ / "kept.pdf");
    path_ = Utf8ToWide((dir_ / "kept.pdf").string());
  }

  std::unique_ptr<DocumentPageSource> Open() const {
    return std::make_unique<DocumentPageSource>(path_, "", "", MeasureText);
  }

  // A stack over the file, its page source in source_.
  std::unique_ptr<CPageStack> OpenStack() {
    std::unique_ptr<DocumentPageSource> source = Open();
    source_ = source.get();
    return std::make_unique<CPageStack>(std::move(source), host_);
  }

  // Page `page` at dpi by the earlier route: a fresh bottom-up thumbnail, turned top-down.
  Rgb32Image FreshRender(int page, float dpi) const {
    CDocProcessor processor{WithoutFontManager{}};
    if (processor.Open(path_, "", "") < page) return {};
    const std::unique_ptr<ImageItem> thumbnail = RenderThumbnail(processor, page, dpi);
    return thumbnail ? PagePictureFromThumbnail(*thumbnail) : Rgb32Image{};
  }

  TempDir dir_;
  WString path_;
  FakeHost host_;
  DocumentPageSource* source_ = nullptr;
};

TEST_F(RecordedPageTest, AReusedBufferGetsTheFreshRendersPixels) {
  std::unique_ptr<DocumentPageSource> source = Open();
  // One buffer for every picture, each time holding the last one's pixels or stale ones.
  Rgb32Image buffer(1, 1, kStale);
  struct Row {
    int page;
    float dpi;
  };
  for (const Row& row : {Row{1, 233}, Row{2, 97.5f}, Row{1, 150}, Row{3, 233}}) {
    const Rgb32Image fresh = FreshRender(row.page, row.dpi);
    ASSERT_FALSE(fresh.IsEmpty());
    const PixelSize size = source->PictureSize(row.page, row.dpi);
    ASSERT_EQ(size.width, fresh.width) << row.page << " at " << row.dpi;
    ASSERT_EQ(size.height, fresh.height);
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), kStale);
    buffer.Reset(size.width, size.height, kRgb32White);
    ASSERT_TRUE(
        source->PaintPart(row.page, row.dpi, {0, 0, size.width, size.height}, buffer.View()));
    EXPECT_EQ(DifferingPixels(buffer, fresh), 0) << row.page << " at " << row.dpi;
  }
}

TEST_F(RecordedPageTest, AViewComposedIntoAUsedBufferEqualsAFreshView) {
  FakeHost host;
  CPageStack reusing(Open(), host);
  CPageStack fresh(Open(), host);
  const float kWidth = 700;
  const float kHeight = 500;
  Rgb32Image canvas(static_cast<int>(kWidth), static_cast<int>(kHeight), kStale);
  struct Step {
    float zoom;
    float scrollX;
    float scrollY;
    int rotation;
  };
  // Whole pages, then tiles (at 600 dpi a page is over the whole-page limit), upright and turned.
  for (const Step& step : {Step{150, 0, 100, 0}, Step{150, 0, 300, 90}, Step{600, 600, 800, 0},
                           Step{600, 300, 2500, 270}}) {
    host.rotations[1] = host.rotations[2] = step.rotation;
    for (CPageStack* stack : {&reusing, &fresh}) {
      stack->SetZoom(step.zoom);
      stack->SetScrollX(step.scrollX);
      stack->SetScrollY(step.scrollY);
    }
    const int centre = reusing.ComposeView(kWidth, kHeight, canvas.View());
    const StackView view = fresh.RenderView(kWidth, kHeight);
    EXPECT_EQ(centre, view.centrePage);
    EXPECT_EQ(DifferingPixels(canvas, view.picture), 0) << step.zoom << ", " << step.rotation;
  }
}

// Whole pages and tiles rendered after a zoom step, or after the pictures were forgotten, are
// painted on the buffers of earlier ones: the views must be those of a stack that never had
// pictures, whatever the reused buffers and the view's buffer held.
TEST_F(RecordedPageTest, PicturesOnReusedBuffersMatchAFreshStack) {
  struct Step {
    float zoom;
    float scrollX;
    float scrollY;
    bool forget;
  };
  const Step steps[] = {{150, 0, 100, false},   {144, 0, 200, false},   {144, 0, 200, true},
                        {600, 600, 800, false}, {580, 500, 700, false}, {580, 500, 700, true},
                        {72, -100, -20, false}};
  host_.rotations[2] = 90;
  CPageStack reusing(Open(), host_);
  Rgb32Image canvas(700, 500, kStale);
  for (const Step& step : steps) {
    if (step.forget) reusing.ForgetPictures();
    CPageStack fresh(Open(), host_);
    for (CPageStack* stack : {&reusing, &fresh}) {
      stack->SetZoom(step.zoom);
      stack->SetScrollX(step.scrollX);
      stack->SetScrollY(step.scrollY);
    }
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), kStale);
    const int centre = reusing.ComposeView(700, 500, canvas.View());
    const StackView expected = fresh.RenderView(700, 500);
    EXPECT_EQ(centre, expected.centrePage);
    EXPECT_EQ(DifferingPixels(canvas, expected.picture), 0) << "at zoom " << step.zoom;
  }
}

TEST_F(RecordedPageTest, TilesFromTheKeptRecordingMatchTheWholePicture) {
  const std::unique_ptr<CPageStack> stack = OpenStack();
  CPageStack& tiled = *stack;
  DocumentPageSource& source = *source_;
  tiled.SetWholePageLimit(0);
  constexpr float kDpi = 233;  // a 973 x 649 picture: two tiles across, two down
  tiled.SetZoom(kDpi);
  const Rgb32Image whole = FreshRender(1, kDpi);
  ASSERT_EQ(whole.width, 973);
  // Small views at three places on page 1, each rendering tiles of its own.
  const float kWidth = 300;
  const float kHeight = 200;
  struct Place {
    int x;
    int y;
  };
  for (const Place place : {Place{0, 0}, Place{600, 0}, Place{100, 400}}) {
    tiled.SetScrollX(static_cast<float>(place.x));
    tiled.SetScrollY(static_cast<float>(place.y));
    const StackView view = tiled.RenderView(kWidth, kHeight);
    // The view's outermost pixels aside: the page's own edges are lined there.
    int differing = 0;
    for (int y = 1; y + 1 < view.picture.height; ++y) {
      for (int x = 1; x + 1 < view.picture.width; ++x) {
        differing +=
            LargestChannelDifference(view.picture.At(x, y), whole.At(place.x + x, place.y + y)) >
            kSmoothingLevels;
      }
    }
    EXPECT_EQ(differing, 0) << place.x << ", " << place.y;
  }
  // The page was loaded and recorded once for all its tiles, and it is the one kept.
  EXPECT_EQ(source.RecordingsMade(), 1);
  EXPECT_EQ(source.RecordedPages(), std::vector<int>{1});
  // A zoom step renders from the same recording.
  tiled.SetZoom(300);
  tiled.SetScrollX(0);
  tiled.SetScrollY(0);  // page 1 alone
  tiled.RenderView(kWidth, kHeight);
  EXPECT_EQ(source.RecordingsMade(), 1);
}

TEST_F(RecordedPageTest, OnlyShownPagesStayRecordedAndDroppingPicturesFreesThem) {
  const std::unique_ptr<CPageStack> opened = OpenStack();
  CPageStack& stack = *opened;
  DocumentPageSource& source = *source_;
  stack.SetZoom(144);
  // Pages 1 and 2 in view (the gap between them in the middle).
  stack.SetScrollY(stack.PageTopPixels(2) - 200);
  stack.RenderView(700, 400);
  std::vector<int> kept = source.RecordedPages();
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<int>{1, 2}));
  // Page 3 alone: the pages that left the view are freed.
  stack.SetScrollY(stack.PageTopPixels(3));
  stack.RenderView(700, 300);
  EXPECT_EQ(source.RecordedPages(), std::vector<int>{3});
  stack.DropPictures();
  EXPECT_TRUE(source.RecordedPages().empty());
  EXPECT_EQ(stack.Cache().Count(), 0u);
  // At most a few pages stay recorded, however many are painted.
  for (int page = 1; page <= 3; ++page) {
    Rgb32Image picture(10, 10, kRgb32White);
    source.PaintPart(page, 72, {0, 0, 10, 10}, picture.View());
  }
  EXPECT_LE(source.RecordedPages().size(), kKeptRecordedPages);
  EXPECT_EQ(source.RecordedPages().front(), 3);
}

}  // namespace
