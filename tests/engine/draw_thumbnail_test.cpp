// Whole pages rendered for the preview: size, byte order, bottom-up rows, glyphs painted.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/doc_processor.h"
#include "engine/thumbnail.h"
#include "foundation/text.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

class ThumbnailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PdfFixture pdf;
    // A red band along the bottom edge and a large black letter.
    const int page = pdf.AddPage("1 0 0 rg 0 0 612 10 re f BT /F1 72 Tf 100 400 Td (H) Tj ET");
    pdf.AddFont(page, "F1");
    pdf.AddPage("", 300, 200);
    pdf.Save(dir_ / "thumb.pdf");
    ASSERT_EQ(processor_.Open(Utf8ToWide((dir_ / "thumb.pdf").string()), "", ""), 2);
  }

  TempDir dir_;
  CDocProcessor processor_{WithoutFontManager{}};
};

const std::uint8_t* Pixel(const ImageItem& item, int x, int row) {
  return item.data.get() +
         (static_cast<std::size_t>(row) * static_cast<int>(item.pixelWidth) + x) * 4;
}

TEST_F(ThumbnailTest, LetterPageAt72DpiIsOnePixelPerPoint) {
  const std::unique_ptr<ImageItem> item = RenderThumbnail(processor_, 1, 72);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->pixelWidth, 612);
  EXPECT_FLOAT_EQ(item->pixelHeight, 792);
  EXPECT_EQ(item->dataSize, 612 * 792 * 4);
  // The first row of the buffer is the page's bottom row: red, stored blue, green, red, alpha.
  const std::uint8_t* bottom = Pixel(*item, 300, 0);
  EXPECT_LT(bottom[0], 10);
  EXPECT_LT(bottom[1], 10);
  EXPECT_GT(bottom[2], 245);
  EXPECT_EQ(bottom[3], 255);
  const std::uint8_t* top = Pixel(*item, 300, 791);
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[2], 255);
  // Glyphs are painted: the letter's stem is dark (page y 400..450 is buffer row 400..450).
  int dark = 0;
  for (int row = 400; row < 450; ++row) {
    for (int x = 100; x < 160; ++x) dark += Pixel(*item, x, row)[1] < 100 ? 1 : 0;
  }
  EXPECT_GT(dark, 100);
}

TEST_F(ThumbnailTest, ScalesWithResolution) {
  const std::unique_ptr<ImageItem> item = RenderThumbnail(processor_, 2, 144);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->pixelWidth, 600);
  EXPECT_FLOAT_EQ(item->pixelHeight, 400);
}

TEST_F(ThumbnailTest, BadRequestsGiveNothing) {
  EXPECT_EQ(RenderThumbnail(processor_, 3, 72), nullptr);
  EXPECT_EQ(RenderThumbnail(processor_, 0, 72), nullptr);
  EXPECT_EQ(RenderThumbnail(processor_, 1, 0), nullptr);
  EXPECT_EQ(RenderThumbnail(processor_, 1, 1e6f), nullptr);  // far too large a picture
  processor_.Close();
  EXPECT_EQ(RenderThumbnail(processor_, 1, 72), nullptr);
}

}  // namespace
