// Page pictures, crops of a rendered page and JPEG encoding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/doc_processor.h"
#include "engine/jpeg_encode.h"
#include "engine/render.h"
#include "engine/render_budget.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "model/page_model.h"
#include "mupdf_test_util.h"
#include "processor_test_util.h"
#include "support/child_process.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> ItemBytes(const ImageItem& item) {
  return std::vector<unsigned char>(item.data.get(), item.data.get() + item.dataSize);
}

// The JFIF header's horizontal density in dots per inch (both densities when they agree); -1
// when the header is not a JFIF one in dots per inch.
int JfifDensity(const std::vector<unsigned char>& bytes) {
  constexpr std::size_t kUnits = 13, kX = 14, kY = 16;
  if (bytes.size() < kY + 2 || bytes[3] != 0xE0 || bytes[kUnits] != 1) return -1;
  const int x = bytes[kX] << 8 | bytes[kX + 1];
  const int y = bytes[kY] << 8 | bytes[kY + 1];
  return x == y ? x : -1;
}

// A source picture of w x h pixels whose pixel (x, y) is (x, y, 7).
ImageItem SourcePicture(int w, int h) {
  ImageItem source;
  source.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  source.pixelWidth = static_cast<float>(w);
  source.pixelHeight = static_cast<float>(h);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 7;
    }
  }
  AssignImageData(source, rgb.data(), rgb.size());
  return source;
}

class RenderTest : public ::testing::Test {
 protected:
  // One page of 612 x 792 (or as given) with a black square at the PDF's 100 100 100 100.
  fs::path MakePdf(int rotate = 0) {
    PdfFixture pdf;
    pdf.AddPage("0 0 0 rg 100 100 100 100 re f 1 0 0 rg 300 500 50 50 re f", 612, 792, rotate);
    const auto path = dir_ / "page.pdf";
    pdf.Save(path);
    return path;
  }

  TempDir dir_;
};

TEST_F(RenderTest, PagePictureSizeFollowsResolutionAndRotation) {
  CDocProcessor processor;
  ASSERT_EQ(processor.Open(Utf8ToWide(MakePdf().string()), "", ""), 1);
  const ProcessorState& doc = processor.State();
  struct Case {
    int dpi, rotation, width, height;
  };
  for (const Case& c : {Case{72, 0, 612, 792}, Case{288, 90, 3168, 2448},
                        Case{144, 180, 1224, 1584}, Case{100, 270, 1100, 850}}) {
    PageImageRecord record;
    record.rotation = c.rotation;
    PictureSize size;
    const WString path = RenderPageToImage(record, 1, c.dpi, PagePictureUse::kShown, doc.context,
                                           doc.document, size, nullptr);
    ASSERT_FALSE(path.empty());
    const fs::path file(WideToUtf8(path));
    EXPECT_EQ(file.parent_path().string(), SystemTempFolder());
    EXPECT_EQ(file.filename().string().rfind("cpc", 0), 0u);
    EXPECT_EQ(file.extension(), ".jpg");
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(size.dpi, c.dpi);
    const std::vector<unsigned char> bytes = ReadFileBytes(file);
    EXPECT_EQ(JfifDensity(bytes), c.dpi) << "the header says the resolution rendered at";
    DecodedPicture picture;
    ASSERT_TRUE(DecodeJpeg(bytes, picture));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    fs::remove(file);
  }
  PictureSize size;
  PageImageRecord record;
  EXPECT_TRUE(RenderPageToImage(record, 2, 72, PagePictureUse::kShown, doc.context, doc.document,
                                size, nullptr)
                  .empty());
}

TEST_F(RenderTest, MarkedImageAreasBecomePicturesAndBlackBoxes) {
  CDocProcessor processor;
  ASSERT_EQ(processor.Open(Utf8ToWide(MakePdf().string()), "", ""), 1);
  const ProcessorState& doc = processor.State();
  nsPDFData::CTextPage page;
  CPageArea first, second;
  first.kind = second.kind = kAreaImage;
  first.rect = {90, 582, 120, 120};  // around the black square (page space, y down)
  second.rect = {-20, -20, 60, 40};  // partly off the page
  page.markedImageAreas = {&first, &second};
  PageImageRecord record;
  PictureSize size;
  const WString path = RenderPageToImage(record, 1, 144, PagePictureUse::kShown, doc.context,
                                         doc.document, size, &page);
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(page.images.size(), 2u);
  const ImageItem* a = page.images.front();
  const ImageItem* b = page.images.back();
  EXPECT_EQ(a->displayItemNo, 0);
  EXPECT_EQ(b->displayItemNo, 1);
  EXPECT_FLOAT_EQ(a->rect.x, 90);
  EXPECT_FLOAT_EQ(a->rect.width, 120);
  EXPECT_FLOAT_EQ(a->pixelWidth, 240);
  EXPECT_FLOAT_EQ(b->rect.x, -20);     // the area's rectangle, not the crop's
  EXPECT_FLOAT_EQ(b->pixelWidth, 80);  // only the part on the page: 40 points at 2 pixels each
  EXPECT_FLOAT_EQ(b->pixelHeight, 40);
  DecodedPicture cut;
  ASSERT_TRUE(DecodeJpeg(ItemBytes(*a), cut));
  EXPECT_LT(cut.At(120, 120)[0], 20);  // the black square survives in the cut picture
  EXPECT_GT(cut.At(5, 5)[0], 235);     // white around it

  DecodedPicture picture;
  const fs::path file(WideToUtf8(path));
  ASSERT_TRUE(DecodeJpeg(ReadFileBytes(file), picture));
  const unsigned char* boxed = picture.At(190, 1170);  // inside the first area, outside the square
  EXPECT_LT(boxed[0] + boxed[1] + boxed[2], 30);
  EXPECT_LT(picture.At(10, 10)[0], 30);     // the second area, on the page
  EXPECT_GT(picture.At(600, 100)[0], 235);  // elsewhere the page stays white
  fs::remove(file);
}

struct CropCase {
  const char* name;
  RectF rect;
  float dpi;
  bool ok;
  float pixelWidth, pixelHeight;
  RectF result;
  int firstRed, firstGreen;  // the crop's top-left pixel
};

class CropTest : public ::testing::TestWithParam<CropCase> {};

TEST_P(CropTest, CutsTheRectangleOutOfTheSource) {
  const CropCase& c = GetParam();
  const ImageItem source = SourcePicture(100, 80);
  ImageItem item;
  item.rect = c.rect;
  JpegPathBuffer target;
  EXPECT_EQ(CropImageItem(item, target, source, c.dpi), c.ok);
  if (!c.ok) {
    EXPECT_EQ(item.data, nullptr);
    EXPECT_FLOAT_EQ(item.rect.x, c.rect.x);
    return;
  }
  EXPECT_FLOAT_EQ(item.pixelWidth, c.pixelWidth);
  EXPECT_FLOAT_EQ(item.pixelHeight, c.pixelHeight);
  EXPECT_FLOAT_EQ(item.rect.x, c.result.x);
  EXPECT_FLOAT_EQ(item.rect.y, c.result.y);
  EXPECT_FLOAT_EQ(item.rect.width, c.result.width);
  EXPECT_FLOAT_EQ(item.rect.height, c.result.height);
  DecodedPicture picture;
  ASSERT_TRUE(DecodeJpeg(ItemBytes(item), picture));
  EXPECT_EQ(picture.width, static_cast<int>(c.pixelWidth));
  EXPECT_NEAR(picture.At(0, 0)[0], c.firstRed, 3);
  EXPECT_NEAR(picture.At(0, 0)[1], c.firstGreen, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, CropTest,
    ::testing::Values(
        CropCase{"Inside", {10, 20, 30, 15}, 72, true, 30, 15, {10, 20, 30, 15}, 10, 20},
        CropCase{"FarEdgesRoundUp", {10.5f, 20.5f, 5, 5}, 72, true, 6, 6, {10, 20, 6, 6}, 10, 20},
        CropCase{"DoubleResolution", {5, 5, 10, 10}, 144, true, 20, 20, {5, 5, 10, 10}, 10, 10},
        CropCase{"PartlyLeftAndAbove", {-10, -5, 30, 20}, 72, true, 20, 15, {0, 0, 20, 15}, 0, 0},
        CropCase{"PartlyBeyond", {90, 70, 30, 30}, 72, true, 10, 10, {90, 70, 10, 10}, 90, 70},
        CropCase{"WhollyOutside", {200, 10, 10, 10}, 72, false, 0, 0, {}, 0, 0},
        CropCase{"WhollyAbove", {10, -30, 10, 10}, 72, false, 0, 0, {}, 0, 0},
        CropCase{"Empty", {10, 10, 0, 10}, 72, false, 0, 0, {}, 0, 0}),
    [](const ::testing::TestParamInfo<CropCase>& param) { return param.param.name; });

TEST(JpegTest, EncodesBaselineJfifAt72Dpi) {
  ImageItem item;
  item.pixelWidth = 1;
  item.pixelHeight = 1;
  const std::uint8_t red[3] = {255, 0, 0};
  AssignImageData(item, red, 3);
  JpegPathBuffer target;  // no path: memory only
  ASSERT_TRUE(EncodeJpegImage(target, item));
  const std::vector<unsigned char> bytes = ItemBytes(item);
  ASSERT_GT(bytes.size(), 20u);
  const unsigned char jfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',
                                'F',  0x00, 0x01, 0x01, 0x01, 0x00, 0x48, 0x00, 0x48};
  EXPECT_EQ(std::memcmp(bytes.data(), jfif, sizeof jfif), 0);
  bool baseline = false, progressive = false;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    baseline |= bytes[i] == 0xFF && bytes[i + 1] == 0xC0;
    progressive |= bytes[i] == 0xFF && bytes[i + 1] == 0xC2;
  }
  EXPECT_TRUE(baseline);
  EXPECT_FALSE(progressive);
  EXPECT_FLOAT_EQ(item.pixelWidth, 1);
  DecodedPicture picture;
  ASSERT_TRUE(DecodeJpeg(bytes, picture));
  EXPECT_GT(picture.At(0, 0)[0], 240);
}

TEST(JpegTest, DocumentPicturesAreSmallerAndStayCloseToThePixels) {
  const ImageItem source = SourcePicture(240, 160);
  ImageItem item;
  item.pixelWidth = 240;
  item.pixelHeight = 160;
  AssignImageData(item, source.data.get(), source.dataSize);
  JpegPathBuffer target;
  ASSERT_TRUE(EncodeJpegImage(target, item));
  std::vector<std::uint8_t> full;
  std::string message;
  ASSERT_TRUE(EncodeJpeg(source.data.get(), 240, 160, full, message, kFullJpegQuality));
  EXPECT_LT(static_cast<std::size_t>(item.dataSize), full.size());
  DecodedPicture picture;
  ASSERT_TRUE(DecodeJpeg(ItemBytes(item), picture));
  double squares = 0;
  for (int i = 0; i < 240 * 160 * 3; ++i) {
    const double d = static_cast<double>(picture.rgb[i]) - source.data.get()[i];
    squares += d * d;
  }
  const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / (240 * 160 * 3)));
  EXPECT_GT(psnr, 40.0);
}

// Noise compresses worst: its stream outgrows the buffer guessed from the raster many times over,
// and must still come out whole, ending in its end-of-image marker and decoding to the pixels.
TEST(JpegTest, StreamsLargerThanTheFirstGuessComeOutWhole) {
  constexpr int kSide = 256;
  std::vector<std::uint8_t> noise(static_cast<std::size_t>(kSide) * kSide * 3);
  std::uint32_t state = 12345;
  // Grey noise: the colour planes, which the encoder halves, carry none of it.
  for (std::size_t i = 0; i < noise.size(); i += 3) {
    state = state * 1664525u + 1013904223u;
    noise[i] = noise[i + 1] = noise[i + 2] = static_cast<std::uint8_t>(state >> 24);
  }
  std::vector<std::uint8_t> out;
  std::string message;
  ASSERT_TRUE(EncodeJpeg(noise.data(), kSide, kSide, out, message, kFullJpegQuality));
  EXPECT_GT(out.size(), noise.size() / 4);  // many times the first buffer (1/16 of the raw size)
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[out.size() - 2], 0xFF);
  EXPECT_EQ(out[out.size() - 1], 0xD9);
  DecodedPicture picture;
  ASSERT_TRUE(DecodeJpeg(out, picture));
  ASSERT_EQ(picture.width, kSide);
  ASSERT_EQ(picture.height, kSide);
  double off = 0;
  for (std::size_t i = 0; i < noise.size(); ++i)
    off += std::abs(static_cast<double>(picture.rgb[i]) - noise[i]);
  EXPECT_LT(off / static_cast<double>(noise.size()), 8.0);
}

TEST(JpegTest, DensityIsRoundedAndKeptWithinTheHeader) {
  const std::uint8_t gray[3] = {128, 128, 128};
  const struct {
    float dpi;
    int written;
  } cases[] = {{150, 150}, {299.6f, 300}, {0, 1}, {1e6f, 65535}, {NAN, 72}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> out;
    std::string message;
    ASSERT_TRUE(EncodeJpeg(gray, 1, 1, out, message, kFullJpegQuality, c.dpi));
    EXPECT_EQ(JfifDensity(out), c.written) << c.dpi;
  }
}

TEST(JpegTest, WritesTheFileWhenItCanAndKeepsMemoryOtherwise) {
  TempDir dir;
  const ImageItem source = SourcePicture(300, 200);
  struct Case {
    fs::path path;
    bool fileExpected;
  };
  for (const Case& c :
       {Case{dir / "out.jpg", true}, Case{dir / "missing-folder" / "out.jpg", false}}) {
    ImageItem item;
    item.pixelWidth = 300;
    item.pixelHeight = 200;
    AssignImageData(item, source.data.get(), source.dataSize);
    JpegPathBuffer target{Utf8ToWide(c.path.string()), {}};
    ASSERT_TRUE(EncodeJpegImage(target, item));
    EXPECT_EQ(fs::exists(c.path), c.fileExpected);
    if (c.fileExpected) {
      EXPECT_EQ(ReadFileBytes(c.path), ItemBytes(item));
    }
  }
  // A full disk: the call fails and leaves no torn picture behind.
  const fs::path full = dir / "full.jpg";
  const int status = child_process::RunWithFileSizeLimit(100, [&] {
    ImageItem item;
    item.pixelWidth = 300;
    item.pixelHeight = 200;
    AssignImageData(item, source.data.get(), source.dataSize);
    JpegPathBuffer target{Utf8ToWide(full.string()), {}};
    return EncodeJpegImage(target, item) ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(full));
  // Nothing to encode: a failure with a message, and the item keeps what it had.
  ImageItem empty;
  JpegPathBuffer target;
  EXPECT_FALSE(EncodeJpegImage(target, empty));
  EXPECT_FALSE(target.message.empty());
  std::vector<std::uint8_t> out;
  std::string message;
  EXPECT_FALSE(EncodeJpeg(source.data.get(), 0, 10, out, message));
}

TEST(RotateRectTest, MapsEdgesOntoTheTurnedPage) {
  const RectF r{10, 20, 30, 40};  // x 10..40, y 20..60
  struct Case {
    int rotation;
    float x0, y0, x1, y1;
  };
  // The turned page is 200 wide and 100 high.
  for (const Case& c :
       {Case{0, 10, 20, 40, 60}, Case{90, 140, 10, 180, 40}, Case{180, 160, 40, 190, 80},
        Case{270, 20, 60, 60, 90}, Case{45, -1, -1, -1, -1}}) {
    float out[4] = {-1, -1, -1, -1};
    RotateRect(c.rotation, r, 200, 100, out);
    EXPECT_FLOAT_EQ(out[0], c.x0) << c.rotation;
    EXPECT_FLOAT_EQ(out[1], c.y0) << c.rotation;
    EXPECT_FLOAT_EQ(out[2], c.x1) << c.rotation;
    EXPECT_FLOAT_EQ(out[3], c.y1) << c.rotation;
  }
}

TEST(PageImageRecordTest, ReseedsTheRandomGenerator) {
  std::srand(0);
  const int expected = std::rand();
  std::srand(12345);
  PageImageRecord record;
  EXPECT_EQ(std::rand(), expected);
  EXPECT_EQ(record.rotation, 0);
}

}  // namespace

namespace {

// Each thread works in a context of its own: pages render the same side by side as alone.
TEST_F(RenderTest, ThreadsRenderSideBySide) {
  const fs::path path = MakePdf();
  auto render = [&](RgbBitmap& out) {
    CDocProcessor processor(WithoutFontManager{});
    if (processor.Open(Utf8ToWide(path.string()), "", "") != 1) return false;
    const ProcessorState& doc = processor.State();
    bool ok = true;
    for (int i = 0; i < 5 && ok; ++i)
      ok = RenderPageBitmap(doc.context, doc.document, 1, 96, 0, PagePictureUse::kShown, out);
    return ok;
  };
  RgbBitmap alone;
  ASSERT_TRUE(render(alone));
  RgbBitmap results[4];
  bool ok[4] = {false, false, false, false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { ok[t] = render(results[t]); });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) {
    EXPECT_TRUE(ok[t]);
    EXPECT_EQ(results[t].pixels, alone.pixels);
  }
}

}  // namespace

namespace {

// Pages of ordinary sizes keep their resolution; larger ones get the resolution that fits the
// budget, down to pages far beyond what a PDF should hold.
TEST(RenderBudget, ResolutionFitsThePixelBudget) {
  struct Case {
    float side;  // points, of a square page
    float dpi;
  };
  constexpr double kBudget = 36e6;
  for (const Case& c :
       {Case{612, 120}, Case{14400, 120}, Case{14400, 600}, Case{1e9f, 120}, Case{3e38f, 120}}) {
    const float dpi = DpiWithinPixelBudget(c.side, c.side, c.dpi, kBudget);
    const double pixels = std::pow(static_cast<double>(c.side) * dpi / 72.0, 2);
    EXPECT_GT(dpi, 0) << c.side;
    EXPECT_LE(dpi, c.dpi) << c.side;
    EXPECT_LE(pixels, kBudget * 1.0001) << c.side;
    if (c.side == 612) {
      EXPECT_EQ(dpi, c.dpi);
    }
    if (c.side == 14400) {
      EXPECT_GT(pixels, kBudget * 0.999) << "lowered no further than needed";
    }
  }
  EXPECT_GT(DpiWithinPixelBudget(NAN, 612, 120, kBudget), 0);
}

}  // namespace

namespace {

// How many pixels of the bitmap are neither near black nor near white: the edges an enlarged
// picture painted smoothly shows between its pixels, and one painted in blocks does not.
int MiddleGreys(const RgbBitmap& bitmap) {
  constexpr int kNearEdge = 40;  // of 255: what the rounding of a block's edge may leave
  int count = 0;
  for (std::size_t i = 0; i < bitmap.pixels.size(); i += 3) {
    const int v = bitmap.pixels[i];
    if (v > kNearEdge && v < 255 - kNearEdge) ++count;
  }
  return count;
}

// A 4 x 4 chequer enlarged 18 times, as a page captured at a low resolution is when drawn for
// the recogniser: shown, it is painted in blocks as the library paints it; read, smoothly. A
// picture and a stencil (a mask painted in black) alike.
TEST_F(RenderTest, APictureEnlargedFarIsPaintedSmoothlyForTheRecogniser) {
  std::vector<std::uint8_t> chequer(4 * 4 * 3);
  std::string stencil(4, '\0');
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool dark = (x + y) % 2 == 0;
      for (int c = 0; c < 3; ++c) chequer[(y * 4 + x) * 3 + c] = dark ? 0 : 255;
      if (!dark) stencil[y] = static_cast<char>(stencil[y] | (0x80 >> x));  // 1 leaves it unpainted
    }
  }
  PdfFixture pdf;
  pdf.AddImage(pdf.AddPage("q 72 0 0 72 0 0 cm /Im Do Q", 72, 72), "Im", 4, 4, chequer);
  const int maskPage = pdf.AddPage("q 72 0 0 72 0 0 cm 0 g /Im Do Q", 72, 72);
  pdf.AddStreamResource(maskPage, "XObject", "Im",
                        "<< /Type /XObject /Subtype /Image /Width 4 /Height 4 /ImageMask true "
                        "/BitsPerComponent 1 >>",
                        stencil);
  const fs::path path = dir_ / "chequer.pdf";
  pdf.Save(path);
  CDocProcessor processor(WithoutFontManager{});
  ASSERT_EQ(processor.Open(Utf8ToWide(path.string()), "", ""), 2);
  const ProcessorState& doc = processor.State();
  for (int page : {1, 2}) {
    RgbBitmap shown;
    RgbBitmap read;
    ASSERT_TRUE(
        RenderPageBitmap(doc.context, doc.document, page, 72, 0, PagePictureUse::kShown, shown));
    ASSERT_TRUE(RenderPageBitmap(doc.context, doc.document, page, 72, 0,
                                 PagePictureUse::kRecognised, read));
    EXPECT_EQ(MiddleGreys(shown), 0) << page;
    EXPECT_GT(MiddleGreys(read), 72 * 6) << page;  // the six inner edges, a pixel wide at least
    // The library's cached pixels are shared: the picture shown after it is in blocks still.
    RgbBitmap shownAgain;
    ASSERT_TRUE(RenderPageBitmap(doc.context, doc.document, page, 72, 0, PagePictureUse::kShown,
                                 shownAgain));
    EXPECT_EQ(MiddleGreys(shownAgain), 0) << page;
  }
}

}  // namespace
