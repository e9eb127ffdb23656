// A rectangle of a page rendered for the preview: the same layout and, up to the smoothing of
// paths cut by its border, the same pixels as the whole page's picture there. A page recorded
// once for the preview paints into the caller's memory the very bytes the library's own pixmap
// gets from the same replay, whatever the memory held before (it is given white), at any
// resolution and for any part, and the same again from the same recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include <mupdf/fitz.h>

#include "engine/doc_processor.h"
#include "engine/page_run.h"
#include "engine/preview_page.h"
#include "engine/processor_state.h"
#include "engine/thumbnail.h"
#include "foundation/text.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

// A path cut by a border may start one sub-pixel sample (of 17 across) off: 255 / 17 levels.
constexpr int kSmoothingLevels = 15;

class ThumbnailPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PdfFixture pdf;
    const int page = pdf.AddPage(
        "0 0 1 RG 0.7 w 20 30 m 290 190 l S 1 0 0 rg 40 120 200 6 re f "
        "BT /F1 31 Tf 30 150 Td (Part Ag) Tj ET",
        300, 200);
    pdf.AddFont(page, "F1");
    pdf.Save(dir_ / "part.pdf");
    ASSERT_EQ(processor_.Open(Utf8ToWide((dir_ / "part.pdf").string()), "", ""), 1);
  }

  TempDir dir_;
  CDocProcessor processor_{WithoutFontManager{}};
};

// The part of page 1 at dpi in a pixmap of the library's own, painted by the same device from the
// page loaded and recorded for this one render (the thumbnail's earlier route); empty when it
// fails.
Rgb32Image LibraryPixmap(CDocProcessor& processor, float dpi, const ThumbnailPart& part) {
  const ProcessorState& state = processor.State();
  PageRun run;
  run.ctx = state.context;
  run.session.drawMode = DrawReplayMode::kPlainRender;
  if (!LoadAndRecordPage(run, state.document, 1)) return {};
  const fz_matrix ctm = fz_scale(dpi / 72.0f, dpi / 72.0f);
  fz_irect box = fz_round_rect(fz_transform_rect(run.bounds, ctm));
  box = fz_intersect_irect(box, fz_irect{box.x0 + part.left, box.y0 + part.top, box.x0 + part.right,
                                         box.y0 + part.bottom});
  fz_pixmap* pix =
      RenderRunPixmapPart(run, ctm, box, fz_device_bgr(run.ctx), PagePainter::kCapture);
  if (pix == nullptr) return {};
  Rgb32Image picture(fz_pixmap_width(run.ctx, pix), fz_pixmap_height(run.ctx, pix), 0);
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                fz_pixmap_samples(run.ctx, pix) + y * fz_pixmap_stride(run.ctx, pix),
                static_cast<std::size_t>(picture.width) * 4);
  }
  fz_drop_pixmap(run.ctx, pix);
  return picture;
}

// The byte of pixel (x, y), counted from the top, of a bottom-up picture.
std::uint8_t Byte(const ImageItem& item, int x, int y, int channel) {
  const int width = static_cast<int>(item.pixelWidth);
  const int row = static_cast<int>(item.pixelHeight) - 1 - y;
  return item.data.get()[(static_cast<std::size_t>(row) * width + x) * 4 + channel];
}

TEST_F(ThumbnailPartTest, APartHasTheWholePicturesPixelsThere) {
  constexpr float kDpi = 233;  // 971 x 648 pixels: not whole pixels per point
  const std::unique_ptr<ImageItem> whole = RenderThumbnail(processor_, 1, kDpi);
  ASSERT_NE(whole, nullptr);
  struct Row {
    ThumbnailPart part;
    int width;
    int height;
  };
  for (const Row& row : {Row{{100, 50, 400, 300}, 300, 250}, Row{{700, -20, 1200, 200}, 271, 200},
                         Row{{0, 0, 971, 648}, 971, 648}}) {
    const std::unique_ptr<ImageItem> part = RenderThumbnailPart(processor_, 1, kDpi, row.part);
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(static_cast<int>(part->pixelWidth), row.width);
    ASSERT_EQ(static_cast<int>(part->pixelHeight), row.height);
    const int left = std::max(0, row.part.left);  // where the part was cut to the picture
    const int top = std::max(0, row.part.top);
    int differing = 0;
    int dark = 0;
    for (int y = 0; y < row.height; ++y) {
      for (int x = 0; x < row.width; ++x) {
        for (int channel = 0; channel < 4; ++channel) {
          const int a = Byte(*part, x, y, channel);
          const int b = Byte(*whole, left + x, top + y, channel);
          differing += std::abs(a - b) > kSmoothingLevels ? 1 : 0;
        }
        dark += Byte(*part, x, y, 1) < 128 ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0) << row.part.left << ", " << row.part.top;
    EXPECT_GT(dark, 0) << row.part.left << ", " << row.part.top;  // the part is not blank
  }
}

TEST_F(ThumbnailPartTest, EmptyOrOutsidePartsAndBadPagesGiveNothing) {
  EXPECT_EQ(RenderThumbnailPart(processor_, 1, 72, {10, 10, 10, 50}), nullptr);
  EXPECT_EQ(RenderThumbnailPart(processor_, 1, 72, {400, 0, 500, 50}), nullptr);
  EXPECT_EQ(RenderThumbnailPart(processor_, 1, 72, {-50, -50, -1, -1}), nullptr);
  EXPECT_EQ(RenderThumbnailPart(processor_, 2, 72, {0, 0, 10, 10}), nullptr);
  EXPECT_EQ(RenderThumbnailPart(processor_, 1, 0, {0, 0, 10, 10}), nullptr);
}

TEST_F(ThumbnailPartTest, PaintsTheLibrarysPixelsIntoUsedMemory) {
  const std::unique_ptr<PreviewPage> page = PreviewPage::Record(processor_, 1);
  ASSERT_NE(page, nullptr);
  int width = 0;
  int height = 0;
  ASSERT_TRUE(page->PictureSize(233, width, height));
  EXPECT_EQ(width, 971);  // 300 x 200 points at 233 dpi, rounded up
  EXPECT_EQ(height, 648);
  // One buffer for every paint, wider than the parts, holding stale pixels each time.
  Rgb32Image buffer(1100, 700, 0);
  struct Row {
    float dpi;
    ThumbnailPart part;
  };
  for (const Row& row :
       {Row{233, {0, 0, 971, 648}}, Row{97.5f, {0, 0, 1000, 1000}}, Row{233, {100, 50, 600, 300}},
        Row{233, {700, -20, 1200, 200}}, Row{233, {0, 0, 971, 648}}}) {
    const Rgb32Image expected = LibraryPixmap(processor_, row.dpi, row.part);
    ASSERT_FALSE(expected.IsEmpty());
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), 0xFF123456u);
    buffer.Reset(buffer.width, buffer.height, kRgb32White);
    ASSERT_TRUE(page->Paint(row.dpi, row.part, buffer.View()));
    int differing = 0;
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < expected.width; ++x)
        differing +=
            buffer.pixels[static_cast<std::size_t>(y) * buffer.width + x] != expected.At(x, y);
    }
    EXPECT_EQ(differing, 0) << row.dpi << ": " << row.part.left << ", " << row.part.top;
    // Nothing is painted beside the part.
    EXPECT_EQ(buffer.At(expected.width, 0), kRgb32White);
    EXPECT_EQ(buffer.At(0, expected.height), kRgb32White);
  }
}

TEST_F(ThumbnailPartTest, PaintsOnlyWhatTheTargetHoldsAndRefusesNothingToPaint) {
  const std::unique_ptr<PreviewPage> page = PreviewPage::Record(processor_, 1);
  ASSERT_NE(page, nullptr);
  // A target smaller than the part: its top-left corner of the part, no more.
  Rgb32Image small(50, 40, kRgb32White);
  ASSERT_TRUE(page->Paint(233, {100, 50, 600, 300}, small.View()));
  const Rgb32Image expected = LibraryPixmap(processor_, 233, {100, 50, 150, 90});
  int differing = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 50; ++x) differing += small.At(x, y) != expected.At(x, y);
  }
  EXPECT_EQ(differing, 0);
  // A rectangle off the picture, no resolution or no memory: nothing painted.
  EXPECT_FALSE(page->Paint(233, {1000, 0, 1100, 50}, small.View()));
  EXPECT_FALSE(page->Paint(0, {0, 0, 50, 40}, small.View()));
  EXPECT_FALSE(page->Paint(233, {0, 0, 50, 40}, Rgb32View{}));
  EXPECT_EQ(PreviewPage::Record(processor_, 2), nullptr);
  EXPECT_EQ(PreviewPage::Record(processor_, 0), nullptr);
}

}  // namespace
