// Pictures of a page cut out as JPEG: EPUB picture files and the cover, marked image areas, and
// the source bitmap taken from a rendered raster.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/jpeg_encode.h"
#include "engine/page_images.h"
#include "foundation/text.h"
#include "mupdf_test_util.h"
#include "pipeline/conversion_session.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "test_profiles.h"

namespace {

namespace fs = std::filesystem;

WString W(const fs::path& path) { return Utf8ToWide(path.string()); }

// Width and height of a JPEG file as the PDF library decodes it; 0 x 0 when it cannot.
std::pair<int, int> JpegSize(const fs::path& path) {
  DecodedPicture picture;
  if (!DecodeJpeg(ReadFileBytes(path), picture)) return {0, 0};
  return {picture.width, picture.height};
}

bool IsJpeg(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() > 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 &&
         bytes[bytes.size() - 2] == 0xFF && bytes.back() == 0xD9;
}

class DrawPicturesTest : public ::testing::Test {
 protected:
  // Two pages: two pictures on the first, one on the second.
  fs::path ThreePictures() {
    PdfFixture pdf;
    const int first = pdf.AddPage("q 100 0 0 80 72 600 cm /A Do Q q 50 0 0 50 300 300 cm /B Do Q");
    pdf.AddImage(first, "A", 16, 16, GradientRgb(16, 16));
    pdf.AddImage(first, "B", 8, 8, SolidRgb(8, 8, 200, 30, 30));
    const int second = pdf.AddPage("q 200 0 0 100 100 100 cm /C Do Q");
    pdf.AddImage(second, "C", 12, 6, GradientRgb(12, 6));
    const fs::path path = dir_ / "three.pdf";
    pdf.Save(path);
    return path;
  }

  fs::path WorkFolder() {
    const fs::path work = dir_ / "work";
    fs::create_directories(work);
    return work;
  }

  // A page of a square with a caption under it near the top and a square near the bottom (as the
  // page's content draws them), turned by `rotate` as shown.
  // With `body`, fifteen lines of text under the caption: enough for a page shown turned a quarter
  // to be converted with its text upright.
  fs::path SquaresAndCaption(int rotate, bool body = false) {
    PdfFixture fixture;
    std::string content =
        "0 0 1 rg 100 600 50 50 re f BT /F1 20 Tf 100 560 Td (Caption) Tj ET 300 100 50 50 re f";
    if (body) {
      content += " 0 g BT /F1 10 Tf 72 500 Td";
      for (int i = 0; i < 15; ++i) content += " (a line of ordinary words in the body) Tj 0 -14 Td";
      content += " ET";
    }
    const int index = fixture.AddPage(content, 612, 792, rotate);
    fixture.AddFont(index, "F1");
    const fs::path pdf = dir_ / "marked.pdf";
    fixture.Save(pdf);
    return pdf;
  }

  // Opens `pdf` for a book written to `work`, with `area` marked as a picture; false when the
  // file does not open as one page.
  static bool OpenWithMarkedPicture(CDocProcessor& processor, const fs::path& pdf,
                                    const fs::path& work, CPageArea& area) {
    if (processor.Open(W(pdf), "", "") != 1) return false;
    ChangeSettings(processor, [](ProcessorSettings& s) { s.output = BookProfile(); });
    processor.SetWorkFolder(W(work));
    ChangeSettings(processor, [&](ProcessorSettings& s) { s.markedImageAreas.push_back(&area); });
    return true;
  }

  TempDir dir_;
};

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DrawPicturesTest, EpubKeepsNumberedPicturesAndCover) {
  const fs::path pdf = ThreePictures();
  const fs::path work = WorkFolder();
  CDocProcessor processor;
  ASSERT_EQ(processor.Open(W(pdf), "", ""), 2);
  ChangeSettings(processor,
                 [](ProcessorSettings& s) { s.output = BookProfile(/*keepPictures=*/true); });
  processor.SetWorkFolder(W(work));
  ConversionSession session(processor);
  for (int page = 1; page <= 2; ++page) {
    nsPDFData::CTextPage* result = session.ProcessPage(page, TableSearch{});
    ASSERT_NE(result, nullptr);
    for (const ImageItem* image : result->images) {
      EXPECT_GT(image->fileNo, 0);
      EXPECT_TRUE(IsJpeg(
          std::vector<std::uint8_t>(image->data.get(), image->data.get() + image->dataSize)));
    }
  }
  session.End();
  processor.Close();
  EXPECT_EQ(FileNames(work), (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg", "cover.jpg"}));
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg", "cover.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsJpeg(ReadFileBytes(work / name)));
    EXPECT_GT(JpegSize(work / name).first, 0);
  }
  // The cover is the whole first page at 120 dpi.
  EXPECT_EQ(JpegSize(work / "cover.jpg"), std::make_pair(1020, 1320));
  // The second picture of page 1 is 50 x 50 points: about 84 pixels at 120 dpi.
  EXPECT_NEAR(JpegSize(work / "2.jpg").first, 84, 2);
  EXPECT_EQ(session.JobState().pictureCounter, 4);
}

TEST_F(DrawPicturesTest, EpubWithoutKeptPicturesWritesOnlyTheCover) {
  const fs::path pdf = ThreePictures();
  const fs::path work = WorkFolder();
  CDocProcessor processor;
  ASSERT_EQ(processor.Open(W(pdf), "", ""), 2);
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = BookProfile(); });
  processor.SetWorkFolder(W(work));
  ConversionSession session(processor);
  for (int page = 1; page <= 2; ++page) {
    nsPDFData::CTextPage* result = session.ProcessPage(page, TableSearch{});
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->images.empty());
  }
  session.End();
  processor.Close();
  EXPECT_EQ(FileNames(work), std::vector<std::string>{"cover.jpg"});
}

// The RGB of the decoded picture's pixel at (x, y).
std::array<int, 3> PixelAt(const DecodedPicture& picture, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
  return {picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]};
}

// A cover is the whole first page: at the capture resolution while it fits the cover's pixel
// budget, else at the resolution that fills the budget, the page's proportions and drawing kept.
TEST_F(DrawPicturesTest, CoverOfAHugePageKeepsToItsPixelBudget) {
  struct Case {
    float width, height;
    int coverWidth, coverHeight;
  };
  const Case cases[] = {{612, 792, 1020, 1320},     // Letter at 120 dpi: 1.3 Mpx
                        {2400, 2400, 2000, 2000},   // 16 Mpx at 120 dpi: 4 Mpx at 60 dpi
                        {4800, 1200, 4000, 1000}};  // the same area, four times as wide as high
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    PdfFixture pdf;
    // A red square over the top left quarter of the page, the rest white.
    const std::string w = std::to_string(c.width / 2), h = std::to_string(c.height / 2);
    pdf.AddPage("1 0 0 rg 0 " + h + " " + w + " " + h + " re f", c.width, c.height);
    const fs::path path = dir_ / "huge.pdf";
    pdf.Save(path);
    const fs::path work = dir_ / ("work" + std::to_string(static_cast<int>(c.width)));
    fs::create_directories(work);
    CDocProcessor processor;
    ASSERT_EQ(processor.Open(W(path), "", ""), 1);
    ChangeSettings(processor, [](ProcessorSettings& s) { s.output = BookProfile(); });
    processor.SetWorkFolder(W(work));
    {
      ConversionSession session(processor);
      ASSERT_NE(session.ProcessPage(1, TableSearch{}), nullptr);
    }
    processor.Close();
    DecodedPicture cover;
    ASSERT_TRUE(DecodeJpeg(ReadFileBytes(work / "cover.jpg"), cover));
    EXPECT_NEAR(cover.width, c.coverWidth, 1);
    EXPECT_NEAR(cover.height, c.coverHeight, 1);
    const std::array<int, 3> red = PixelAt(cover, cover.width / 4, cover.height / 4);
    const std::array<int, 3> white = PixelAt(cover, cover.width * 3 / 4, cover.height * 3 / 4);
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[1], 20);
    EXPECT_GT(white[1], 240);
  }
}

TEST_F(DrawPicturesTest, OtherFormatsKeepJpegBytesInMemoryOnly) {
  const fs::path pdf = ThreePictures();
  const fs::path work = WorkFolder();
  CDocProcessor processor;
  ASSERT_EQ(processor.Open(W(pdf), "", ""), 2);
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
  processor.SetWorkFolder(W(work));
  ConversionSession session(processor);
  nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->images.size(), 2u);
  for (const ImageItem* image : page->images) {
    EXPECT_EQ(image->fileNo, 0);
    EXPECT_TRUE(
        IsJpeg(std::vector<std::uint8_t>(image->data.get(), image->data.get() + image->dataSize)));
  }
  session.End();
  processor.Close();
  EXPECT_TRUE(FileNames(work).empty());
}

TEST_F(DrawPicturesTest, SpreadsheetPagesGetNoCrops) {
  const fs::path pdf = ThreePictures();
  CDocProcessor processor;
  ASSERT_EQ(processor.Open(W(pdf), "", ""), 2);
  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = SheetProfile(); });
  ConversionSession session(processor);
  nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->images.size(), 2u);
  for (const ImageItem* image : page->images) EXPECT_EQ(image->data, nullptr);
}

TEST_F(DrawPicturesTest, MarkedImageAreaBecomesOnePicture) {
  CPageArea area;
  area.kind = kAreaImage;
  area.rect = {90, 130, 200, 110};  // around the square at the top and the caption
  const fs::path work = WorkFolder();
  CDocProcessor processor;
  ASSERT_TRUE(OpenWithMarkedPicture(processor, SquaresAndCaption(0), work, area));
  ConversionSession session(processor);
  nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->drawGroups.size(), 1u);  // the square in the area is part of the picture
  ASSERT_EQ(page->images.size(), 1u);
  const ImageItem& picture = *page->images.front();
  EXPECT_EQ(picture.fileNo, 1);
  EXPECT_NEAR(picture.rect.x, 90, 1);
  EXPECT_NEAR(picture.rect.width, 200, 1);
  EXPECT_GT(picture.displayItemNo, 0);
  session.End();
  processor.Close();
  EXPECT_EQ(FileNames(work), (std::vector<std::string>{"1.jpg", "cover.jpg"}));
}

// The user marks areas on the page as shown; a page converted with its text upright (its text
// read upside down or sideways as shown) takes them turned with it.
TEST_F(DrawPicturesTest, AMarkedAreaTurnsWithAPageConvertedTheRightWayUp) {
  struct Case {
    int rotate;
    RectF area;  // around the square and the caption, as shown
  };
  const Case cases[] = {
      {180, {322, 552, 200, 110}},
      {90, {552, 90, 110, 200}},
      {270, {130, 322, 110, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotate);
    CPageArea area;
    area.kind = kAreaImage;
    area.rect = c.area;
    CDocProcessor processor;
    ASSERT_TRUE(OpenWithMarkedPicture(processor, SquaresAndCaption(c.rotate, c.rotate != 180),
                                      WorkFolder(), area));
    ConversionSession session(processor);
    nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->drawGroups.size(), 1u);  // the square in the area is part of the picture
    ASSERT_EQ(page->images.size(), 1u);
    const ImageItem& picture = *page->images.front();
    EXPECT_NEAR(picture.rect.x, 90, 1);
    EXPECT_NEAR(picture.rect.y, 130, 1);
    EXPECT_NEAR(picture.rect.width, 200, 1);
    EXPECT_EQ(area.rect.x, c.area.x);  // the user's own area stays as it was marked
    session.End();
    processor.Close();
  }
}

// Pixels of JPEG bytes passing `test`, decoded by the PDF library; -1 when they do not decode.
int CountJpegPixels(const ImageItem& item, bool (*test)(const unsigned char*)) {
  DecodedPicture picture;
  if (!DecodeJpeg(std::vector<unsigned char>(item.data.get(), item.data.get() + item.dataSize),
                  picture))
    return -1;
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) count += test(picture.At(x, y)) ? 1 : 0;
  }
  return count;
}

TEST_F(DrawPicturesTest, RulesTakenByTablesAreLeftOutOfPictures) {
  // A ruled 3 x 3 table in blue whose rules cross a yellow picture lying under its cells.
  std::string content = "q 120 0 0 60 150 620 cm /A Do Q 0 0 1 RG 1 w ";
  for (int y : {692, 672, 652, 632}) {
    content += "100 " + std::to_string(y) + " m 400 " + std::to_string(y) + " l S ";
  }
  for (int x : {100, 200, 300, 400})
    content += std::to_string(x) + " 632 m " + std::to_string(x) + " 692 l S ";
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      content += "BT /F1 10 Tf " + std::to_string(105 + col * 100) + " " +
                 std::to_string(678 - row * 20) + " Td (c" + std::to_string(row) +
                 std::to_string(col) + ") Tj ET ";
    }
  }
  PdfFixture fixture;
  const int index = fixture.AddPage(content);
  fixture.AddImage(index, "A", 4, 4, SolidRgb(4, 4, 250, 250, 120));
  fixture.AddFont(index, "F1");
  const fs::path pdf = dir_ / "table_over_picture.pdf";
  fixture.Save(pdf);
  const auto blue = [](const unsigned char* p) { return p[2] > 150 && p[0] < 100 && p[1] < 100; };

  for (bool detect : {false, true}) {
    SCOPED_TRACE(detect ? "table detected" : "no table pass");
    CDocProcessor processor;
    ASSERT_EQ(processor.Open(W(pdf), "", ""), 1);
    ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
    ConversionSession session(processor);
    nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{.detect = detect});
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->images.size(), 1u);
    const int bluePixels = CountJpegPixels(*page->images.front(), blue);
    if (detect) {
      EXPECT_EQ(page->tableAreas.size(), 1u);
      EXPECT_EQ(bluePixels, 0);
    } else {
      EXPECT_GT(bluePixels, 100);
    }
  }
}

// A grey picture of `width` x `height` whose level runs from dark at the left to light at the
// right, as a scanner's page would have shades.
std::vector<std::uint8_t> GreyRamp(int width, int height) {
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      grey[static_cast<std::size_t>(y) * width + x] = 40 + x * 180 / width;
  }
  return grey;
}

TEST_F(DrawPicturesTest, AWholePagePictureIsTakenFromItsImage) {
  constexpr int kWidth = 204, kHeight = 264;  // a US letter page at 24 dpi
  const std::vector<std::uint8_t> grey = GreyRamp(kWidth, kHeight);
  std::vector<std::uint8_t> scanJpeg;
  std::string message;
  ASSERT_TRUE(EncodeJpegSamples(grey.data(), 1, kWidth, kHeight, scanJpeg, message, 80, 24));
  const std::string size = " /Width " + std::to_string(kWidth) + " /Height " +
                           std::to_string(kHeight) + " /BitsPerComponent 8";
  const std::string jpegImage =
      "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray /Filter /DCTDecode" + size;
  const std::string rawImage = "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray" + size;
  const std::string jpegBytes(scanJpeg.begin(), scanJpeg.end());
  const std::string rawBytes(grey.begin(), grey.end());
  // Written by hand: the library's own writer would take the JPEG stream for raw data.
  const auto stream = [](const std::string& dictionary, const std::string& bytes) {
    return "<< " + dictionary + " /Length " + std::to_string(bytes.size()) + " >>\nstream\n" +
           bytes + "\nendstream";
  };
  enum class Taken { kOwnBytes, kOwnPixels, kRender };
  struct Case {
    const char* name;
    std::string content;
    bool jpeg;
    Taken taken;
  } cases[] = {
      {"scanned JPEG", "q 612 0 0 792 0 0 cm /S Do Q", true, Taken::kOwnBytes},
      {"scanned raw grey", "q 612 0 0 792 0 0 cm /S Do Q", false, Taken::kOwnPixels},
      {"hidden text over the scan",
       "q 612 0 0 792 0 0 cm /S Do Q BT 3 Tr /F1 12 Tf 72 700 Td (ocr) Tj ET", true,
       Taken::kOwnBytes},
      {"a stamp drawn over the scan", "q 612 0 0 792 0 0 cm /S Do Q 1 0 0 rg 100 100 50 50 re f",
       true, Taken::kRender},
      {"a clip around the scan", "q 0 0 300 792 re W n 612 0 0 792 0 0 cm /S Do Q", true,
       Taken::kRender},
      {"a scan on half the page", "q 306 0 0 396 0 0 cm /S Do Q", true, Taken::kRender},
      {"a turned scan", "q 0 792 -612 0 612 0 cm /S Do Q", true, Taken::kRender},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = dir_ / "scan.pdf";
    std::ofstream(pdf, std::ios::binary) << RawPdfText(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << "
         "/XObject << /S 5 0 R >> /Font << /F1 6 0 R >> >> >>",
         stream("", c.content),
         stream(c.jpeg ? jpegImage : rawImage, c.jpeg ? jpegBytes : rawBytes),
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
    CDocProcessor processor;
    ASSERT_EQ(processor.Open(W(pdf), "", ""), 1);
    ChangeSettings(processor, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
    ConversionSession session(processor);
    nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->images.empty());
    const ImageItem& picture = *page->images.front();
    const std::vector<std::uint8_t> bytes(picture.data.get(),
                                          picture.data.get() + picture.dataSize);
    ASSERT_TRUE(IsJpeg(bytes));
    DecodedPicture decoded;
    ASSERT_TRUE(DecodeJpeg(bytes, decoded));
    switch (c.taken) {
      case Taken::kOwnBytes: EXPECT_EQ(bytes, scanJpeg); break;
      case Taken::kOwnPixels:
        EXPECT_EQ(decoded.width, kWidth);
        EXPECT_EQ(decoded.height, kHeight);
        // The picture shows the scan's own levels.
        for (int x : {0, kWidth / 2, kWidth - 1}) {
          const int expected = grey[static_cast<std::size_t>(kHeight / 2) * kWidth + x];
          EXPECT_NEAR(decoded.At(x, kHeight / 2)[0], expected, 6) << x;
        }
        break;
      case Taken::kRender: EXPECT_NE(bytes, scanJpeg); break;
    }
    if (c.taken != Taken::kRender) {
      // It stands and shows where the cut-out would: the whole page, 120 dpi pixels wide.
      EXPECT_NEAR(picture.rect.x, 0, 1);
      EXPECT_NEAR(picture.rect.width, 612, 1);
      EXPECT_NEAR(picture.rect.height, 792, 1);
      EXPECT_EQ(picture.pixelWidth, 1020);
      EXPECT_EQ(picture.pixelHeight, 1320);
    }
  }
}

TEST_F(DrawPicturesTest, PictureFileNames) {
  EXPECT_EQ(PictureFileName(u"/tmp/w", u"3.jpg"), u"/tmp/w/3.jpg");
  EXPECT_EQ(PictureFileName(u"/tmp/w/", u"cover.jpg"), u"/tmp/w/cover.jpg");
  EXPECT_EQ(PictureFileName(u"", u"1.jpg"), u"");  // never the current directory
  const WString longFolder = u"/" + WString(505, u'a');
  EXPECT_EQ(PictureFileName(longFolder, u"1.jpg").size(), 512u);
  EXPECT_EQ(PictureFileName(longFolder, u"10.jpg"), u"");
}

TEST_F(DrawPicturesTest, UnwritableWorkFolderKeepsPicturesInMemory) {
  const fs::path pdf = ThreePictures();
  CDocProcessor processor;
  ASSERT_EQ(processor.Open(W(pdf), "", ""), 2);
  ChangeSettings(processor,
                 [](ProcessorSettings& s) { s.output = BookProfile(/*keepPictures=*/true); });
  processor.SetWorkFolder(W(dir_ / "no such folder"));
  ConversionSession session(processor);
  nsPDFData::CTextPage* page = session.ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->images.size(), 2u);
  for (const ImageItem* image : page->images) EXPECT_GT(image->dataSize, 0);
  EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
}

// Every pixel of every row comes across in place, its alpha left out, whatever the width
// (the last pixel of a row is copied apart) and with or without alpha in the pixmap.
TEST_F(DrawPicturesTest, SourceBitmapKeepsEveryPixelInPlace) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  const struct {
    int width, height, alpha;
  } cases[] = {{1, 1, 1}, {2, 3, 1}, {7, 4, 1}, {1, 2, 0}, {5, 3, 0}};
  for (const auto& c : cases) {
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), c.width, c.height, nullptr, c.alpha);
    const int n = fz_pixmap_components(ctx, pix);
    const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pix);
    unsigned char* samples = fz_pixmap_samples(ctx, pix);
    auto value = [](int x, int y, int k) { return static_cast<unsigned char>(40 * y + 4 * x + k); };
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        for (int k = 0; k < n; ++k) samples[y * stride + x * n + k] = value(x, y, k);
      }
    }
    ImageItem item;
    ASSERT_TRUE(PixmapToSourceBitmap(ctx, pix, item)) << c.width << "x" << c.height;
    ASSERT_EQ(item.dataSize, c.width * c.height * 3);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(item.data[static_cast<std::size_t>((y * c.width + x) * 3 + k)], value(x, y, k))
              << c.width << "x" << c.height << " alpha " << c.alpha << " at " << x << "," << y;
        }
      }
    }
    fz_drop_pixmap(ctx, pix);
  }
  fz_drop_context(ctx);
}

TEST_F(DrawPicturesTest, SourceBitmapDropsAlpha) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 3, 2, nullptr, 1);
  fz_clear_pixmap_with_value(ctx, pix, 255);
  unsigned char* s = fz_pixmap_samples(ctx, pix);
  s[0] = 10;
  s[1] = 20;
  s[2] = 30;
  ImageItem source;
  ASSERT_TRUE(PixmapToSourceBitmap(ctx, pix, source));
  EXPECT_EQ(source.dataSize, 3 * 2 * 3);
  EXPECT_FLOAT_EQ(source.rect.width, 3);
  EXPECT_FLOAT_EQ(source.rect.height, 2);
  EXPECT_EQ(source.data[0], 10);
  EXPECT_EQ(source.data[2], 30);
  EXPECT_EQ(source.data[3], 255);
  fz_pixmap* gray = fz_new_pixmap(ctx, fz_device_gray(ctx), 3, 2, nullptr, 0);
  ImageItem none;
  EXPECT_FALSE(PixmapToSourceBitmap(ctx, gray, none));
  EXPECT_FALSE(PixmapToSourceBitmap(ctx, nullptr, none));
  fz_drop_pixmap(ctx, gray);
  fz_drop_pixmap(ctx, pix);
  fz_drop_context(ctx);
}

}  // namespace
