// A rectangle of a page rendered for the preview: the same layout and, up to the smoothing of
// paths cut by its border, the same pixels as the whole page's picture there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/doc_processor.h"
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

}  // namespace
