// Words, glyph names and links through the whole page conversion: the text pass, the capture
// render that finds pictures painted over text, fake bold, and links filed for later pages.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/pdf_fixture_text.h"
#include "support/temp_dir.h"
#include "test_profiles.h"
#include "text_test_util.h"

using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// The rectangles of the page's words, then of its first picture.
std::vector<RectF> WordAndPicturePlaces(const CTextPage& page,
                                        const std::vector<const CTextWord*>& words) {
  std::vector<RectF> places;
  for (const CTextWord* word : words) places.push_back(word->rect);
  if (!page.images.empty()) places.push_back(page.images.front()->rect);
  return places;
}

// Each place within half a point of the upright page's, across and down.
void ExpectUprightPlaces(const std::vector<RectF>& places, const std::vector<RectF>& upright) {
  ASSERT_EQ(places.size(), upright.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_NEAR(places[i].x, upright[i].x, 0.5) << i;
    EXPECT_NEAR(places[i].y, upright[i].y, 0.5) << i;
    EXPECT_NEAR(places[i].width, upright[i].width, 0.5) << i;
  }
}

std::string Texts(const std::vector<const CTextWord*>& words) {
  std::string out;
  for (const CTextWord* w : words) out += (out.empty() ? "" : "|") + WideToUtf8(w->text);
  return out;
}

class TextPipelineTest : public ::testing::Test {
 protected:
  // Opens `path` in a processor without a font manager (words keep their PDF font names).
  bool Open(const std::filesystem::path& path) {
    processor_.SetMeasureCallback(MeasureText);
    ChangeSettings(processor_, [](ProcessorSettings& s) { s.output = DocumentProfile(); });
    session_.reset();
    if (processor_.Open(Utf8ToWide(path.string()), "", "") <= 0) return false;
    session_ = std::make_unique<ConversionSession>(processor_);
    return true;
  }

  std::filesystem::path OnePage(const std::string& content, const std::string& name) {
    PdfFixture pdf;
    const int page = pdf.AddPage(content);
    pdf.AddFont(page, "F1");
    pdf.AddImage(page, "Im1", 4, 4, SolidRgb(4, 4, 30, 90, 200));
    pdf.AddResource(page, "ExtGState", "Half", "<< /ca 0.5 >>");
    // A stencil of 8 x 2 samples painting one in four: a stamp's strokes.
    pdf.AddStreamResource(page, "XObject", "Stamp",
                          "<< /Type /XObject /Subtype /Image /Width 8 /Height 2 /ImageMask true "
                          "/BitsPerComponent 1 >>",
                          std::string("\x77\xdd", 2));
    pdf.AddResource(page, "Font", "F9",
                    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences "
                    "[65 /g72 /g105] "
                    ">> >>");
    const auto path = dir_ / name;
    pdf.Save(path);
    return path;
  }

  // A page of `content` with a blue picture "Im1" and a web link over `linkRect` (in the page's
  // own space), saved as `name`.
  std::filesystem::path LinkedPage(const std::string& content, float width, float height,
                                   int rotate, const std::string& linkRect,
                                   const std::string& name) {
    PdfFixture pdf;
    const int index = pdf.AddPage(content, width, height, rotate);
    pdf.AddFont(index, "F1");
    pdf.AddImage(index, "Im1", 4, 4, SolidRgb(4, 4, 30, 90, 200));
    const auto path = dir_ / name;
    pdf.Save(path);
    AddPageAnnotations(path, 0,
                       {"<< /Type /Annot /Subtype /Link /Rect " + linkRect +
                        " /A << /S /URI /URI (www.a.com) >> >>"});
    return path;
  }

  TempDir dir_;
  CDocProcessor processor_{WithoutFontManager{}};
  std::unique_ptr<ConversionSession> session_;  // ends before the processor closes
};

TEST_F(TextPipelineTest, FakeBoldIsOneBoldWordAndDoubleFillOnePlainWord) {
  ASSERT_TRUE(
      Open(OnePage("BT /F1 12 Tf 72 720 Td (Heavy) Tj ET BT /F1 12 Tf 1 Tr 73 720 Td (Heavy) Tj ET "
                   "BT /F1 12 Tf 72 600 Td (Twice) Tj ET BT /F1 12 Tf 72 600 Td (Twice) Tj ET",
                   "bold.pdf")));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  const auto words = PageWords(*page);
  ASSERT_EQ(Texts(words), "Heavy|Twice");
  EXPECT_EQ(words[0]->format.bold, 1);
  EXPECT_EQ(words[1]->format.bold, 0);
}

// Outlined characters as LibreOffice draws them: the glyphs filled white, then stroked dark
// blue. They read as one word in the outline's colour; filled dark and stroked alike, in the
// fill's.
TEST_F(TextPipelineTest, OutlinedCharactersReadInTheOutlinesColour) {
  ASSERT_TRUE(Open(OnePage(
      "q 1 g BT /F1 12 Tf 72 720 Td (Hollow) Tj ET Q q 0 0 0.5 RG BT /F1 12 Tf 1 Tr 72 720 Td "
      "(Hollow) Tj ET Q q 0 0.5 0 rg BT /F1 12 Tf 72 600 Td (Heavy) Tj ET Q q 0 G BT /F1 12 Tf 1 "
      "Tr 72 600 Td (Heavy) Tj ET Q",
      "outlined.pdf")));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  const auto words = PageWords(*page);
  ASSERT_EQ(Texts(words), "Hollow|Heavy");
  EXPECT_NEAR(words[0]->red, 0, 0.01);
  EXPECT_NEAR(words[0]->blue, 0.5, 0.01);
  EXPECT_NEAR(words[1]->green, 0.5, 0.01);
}

// Runs of glyphs marked with the text they stand for (/ActualText, as producers write clusters of
// Indic and Thai scripts whose glyphs map to no character or to the wrong ones) read as that text,
// whatever the glyphs' own characters: text as bytes or as UTF-16; a run inside another takes no
// part, and a run of no text leaves its glyphs out without a blank in their place. A page whose
// content names no replacement text may hold it in a property list of its resources or in a form
// it draws (pages 2 and 3).
TEST_F(TextPipelineTest, MarkedRunsReadAsTheTextTheyStandFor) {
  PdfFixture pdf;
  const int inline_ = pdf.AddPage(
      "BT /F1 12 Tf 72 720 Td (Ex) Tj /Span << /ActualText (am) >> BDC (QZ) Tj EMC (ple) Tj ET\n"
      "BT /F1 12 Tf 72 690 Td /Span << /ActualText <FEFF0915093F> >> BDC (ik) Tj EMC ET\n"
      "BT /F1 12 Tf 72 660 Td /Span << /ActualText (Note) >> BDC (QZ) Tj /Span << /ActualText "
      "(xx) >> BDC (Z) Tj EMC EMC ET\n"
      "BT /F1 12 Tf 72 600 Td (co) Tj /Span << /ActualText () >> BDC (-) Tj EMC (operate) Tj ET");
  const int listed = pdf.AddPage("BT /F1 12 Tf 72 720 Td /Span /MC0 BDC (QZ) Tj EMC ET");
  pdf.AddResource(listed, "Properties", "MC0", "<< /ActualText (Listed) >>");
  const int form = pdf.AddPage("q 1 0 0 1 0 -90 cm /Fm1 Do Q");
  pdf.AddStreamResource(
      form, "XObject", "Fm1",
      "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Matrix [1 0 0 1 30 0] >>",
      "BT /F1 12 Tf 42 720 Td /Span << /ActualText (Form) >> BDC (QZ) Tj ( ) Tj (ZQ) Tj EMC ET");
  for (int page : {inline_, listed, form}) pdf.AddFont(page, "F1");
  const auto path = dir_ / "marked.pdf";
  pdf.Save(path);
  ASSERT_TRUE(Open(path));
  const std::vector<std::string> expected = {"Example|\u0915\u093F|Note|cooperate", "Listed",
                                             "Form"};
  for (int i = 0; i < 3; ++i) {
    const CTextPage* page = session_->ProcessPage(i + 1, TableSearch{});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Texts(PageWords(*page)), expected[i]) << "page " << i + 1;
    if (i > 0) continue;
    // A run of one character for each glyph keeps each glyph's place: "m" stands where "Z" was
    // drawn, after "E", "x" and "Q" (Helvetica's widths at 12 points).
    const CTextWord* example = PageWords(*page).front();
    ASSERT_GE(example->charRects.size(), 4u);
    EXPECT_NEAR(example->charRects[3].x, 72 + (667 + 500 + 778) * 0.012f, 0.05f);
  }
}

// Each upright word knows the baseline it was drawn on: a superscript set with a text rise stands
// above its line's, a subscript below.
TEST_F(TextPipelineTest, WordsKnowTheBaselineTheyStandOn) {
  ASSERT_TRUE(
      Open(OnePage("BT /F1 12 Tf 72 720 Td (km) Tj /F1 7 Tf 4.5 Ts (2) Tj 0 Ts /F1 12 Tf "
                   "( and H) Tj /F1 7 Tf -1 Ts (2) Tj 0 Ts /F1 12 Tf (O) Tj ET",
                   "raised.pdf")));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  const auto words = PageWords(*page);
  ASSERT_EQ(Texts(words), "km|2|and|H|2|O");
  const float expected[] = {72, 67.5f, 72, 72, 73, 72};
  for (std::size_t i = 0; i < words.size(); ++i)
    EXPECT_NEAR(words[i]->baseline, expected[i], 0.01f) << i;
}

// A picture painted see-through over text, or a stencil painting only its strokes, lets it
// show; an opaque picture hides it.
TEST_F(TextPipelineTest, TextUnderALaterOpaquePictureIsDropped) {
  ASSERT_TRUE(
      Open(OnePage("BT /F1 12 Tf 72 720 Td (Covered) Tj ET q 200 0 0 40 60 705 cm /Im1 Do Q "
                   "q 200 0 0 40 60 585 cm /Im1 Do Q BT /F1 12 Tf 72 600 Td (Above) Tj ET "
                   "BT /F1 12 Tf 72 500 Td (Faded) Tj ET q /Half gs 200 0 0 40 60 485 cm /Im1 Do Q "
                   "BT /F1 12 Tf 72 400 Td (Stamped) Tj ET q 200 0 0 40 60 385 cm /Stamp Do Q",
                   "picture.pdf")));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Texts(PageWords(*page)), "Above|Faded|Stamped");
}

// On a page that blends (the library paints it inside a group of its own) an opaque picture over
// a line still hides it; a picture whose white ground is keyed out shows the line, there as on
// any page.
TEST_F(TextPipelineTest, APictureKeyedOutShowsTheTextUnderItOnAPageThatBlendsOrNot) {
  for (const bool blends : {true, false}) {
    SCOPED_TRACE(blends);
    PdfFixture pdf;
    const int index = pdf.AddPage(
        "BT /F1 12 Tf 72 720 Td (Covered) Tj ET q 200 0 0 40 60 705 cm /Im1 Do Q "
        "BT /F1 12 Tf 72 600 Td (Keyed) Tj ET q 200 0 0 40 60 585 cm /Keyed Do Q "
        "BT /F1 12 Tf 72 500 Td (After) Tj ET");
    pdf.AddFont(index, "F1");
    pdf.AddImage(index, "Im1", 4, 4, SolidRgb(4, 4, 30, 90, 200));
    // Two samples of four painted blue, the white ones keyed out.
    pdf.AddStreamResource(index, "XObject", "Keyed",
                          "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace "
                          "/DeviceRGB /BitsPerComponent 8 /Mask [250 255 250 255 250 255] >>",
                          std::string("\xff\xff\xff\x00\x00\x80\x00\x00\x80\xff\xff\xff", 12));
    if (blends) pdf.PutPageEntry(index, "Group", "<< /S /Transparency /CS /DeviceRGB >>");
    const auto path = dir_ / (blends ? "blends.pdf" : "plain.pdf");
    pdf.Save(path);
    ASSERT_TRUE(Open(path));
    const CTextPage* page = session_->ProcessPage(1, TableSearch{});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Texts(PageWords(*page)), "Keyed|After");
  }
}

// A table whose every cell is drawn as a border ring (an outer and an inner rectangle clipped
// even-odd, then filled), then the cell's fill, then its text; its body gets one more ring at the
// end. Only a fill without such a clip hides the text it is painted over.
std::string RingTableContent() {
  auto ring = [](int x, int y, int w, int h) {
    return "q " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h) + " re " + std::to_string(x + 1) + " " + std::to_string(y + 1) + " " +
           std::to_string(w - 2) + " " + std::to_string(h - 2) + " re W* n 0 g " +
           std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h) + " re f Q ";
  };
  std::string content;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      const int x = 72 + column * 120;
      const int y = 700 - row * 24;
      content += ring(x, y, 120, 24);
      content +=
          "q 0.9 g " + std::to_string(x + 1) + " " + std::to_string(y + 1) + " 118 22 re f Q ";
      content += "BT /F1 10 Tf " + std::to_string(x + 4) + " " + std::to_string(y + 8) + " Td (r" +
                 std::to_string(row) + "c" + std::to_string(column) + ") Tj ET ";
    }
  }
  content += ring(72, 652, 240, 48);
  content += "BT /F1 12 Tf 72 560 Td (Covered) Tj ET q 0 g 60 550 100 30 re f Q ";
  content += "BT /F1 12 Tf 72 500 Td (After) Tj ET";
  return content;
}

TEST_F(TextPipelineTest, FillsThroughARingClipHideNoText) {
  ASSERT_TRUE(Open(OnePage(RingTableContent(), "rings.pdf")));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Texts(PageWords(*page)), "r0c0|r0c1|r1c0|r1c1|r2c0|r2c1|After");
}

// Grey cell fills drawn after their text: a see-through fill, a blended one and one whose shape
// misses the glyphs leave the text shown; only an opaque rectangle over it hides it, whether its
// outline starts at a corner or in the middle of a side (as LibreOffice draws its shapes).
TEST_F(TextPipelineTest, OnlyOpaqueShapesOverTheGlyphsHideText) {
  PdfFixture pdf;
  const int page = pdf.AddPage(
      "BT /F1 12 Tf 72 720 Td (Sleep) Tj ET q /Half gs 0.8 g 60 710 150 30 re f Q "
      "BT /F1 12 Tf 72 680 Td (Dizzy) Tj ET q /Multiply gs 0.8 g 60 670 150 30 re f Q "
      "BT /F1 12 Tf 72 640 Td (Corner) Tj ET "
      "q 0.8 g 60 630 m 210 630 l 210 660 l 200 660 l 200 632 l 60 632 l f Q "
      "BT /F1 12 Tf 72 600 Td (Covered) Tj ET q 0.8 g 60 590 150 30 re f Q "
      "BT /F1 12 Tf 72 550 Td (Split) Tj ET "
      "q 0.8 g 135 540 m 60 540 l 60 570 l 210 570 l 210 540 l 135 540 l h f Q "
      "BT /F1 12 Tf 72 500 Td (After) Tj ET");
  pdf.AddFont(page, "F1");
  pdf.AddResource(page, "ExtGState", "Half", "<< /ca 0.5 >>");
  pdf.AddResource(page, "ExtGState", "Multiply", "<< /BM /Multiply >>");
  const auto path = dir_ / "fills.pdf";
  pdf.Save(path);
  ASSERT_TRUE(Open(path));
  const CTextPage* converted = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(Texts(PageWords(*converted)), "Sleep|Dizzy|Corner|After");
}

// A soft mask whose group paints a dark page, a picture and a word: none of it shows on the page,
// so it hides no text drawn before, gives no word and no picture; the grey shape painted through
// the mask shows only in part and hides no text under it either.
TEST_F(TextPipelineTest, ASoftMaskShowsNothingOfItsOwnAndHidesNoText) {
  PdfFixture pdf;
  const std::string picture = pdf.AddStreamObject(
      "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8 >>",
      std::string("\x20\x60\xa0\xe0", 4));
  const std::string maskGroup = pdf.AddStreamObject(
      "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency /CS "
      "/DeviceGray >> /Resources << /XObject << /Im " +
          picture +
          " >> /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
      "0.3 g 0 0 612 792 re f q 300 0 0 300 100 100 cm /Im Do Q "
      "1 g BT /F1 30 Tf 72 400 Td (Masktext) Tj ET");
  const int page = pdf.AddPage(
      "BT /F1 12 Tf 72 720 Td (Before) Tj ET BT /F1 12 Tf 72 300 Td (Under) Tj ET "
      "q /Masked gs 0.5 g 60 290 150 30 re f Q BT /F1 12 Tf 72 200 Td (After) Tj ET");
  pdf.AddFont(page, "F1");
  pdf.AddResource(page, "ExtGState", "Masked",
                  "<< /SMask << /Type /Mask /S /Luminosity /G " + maskGroup + " >> >>");
  const auto path = dir_ / "soft_mask.pdf";
  pdf.Save(path);
  ASSERT_TRUE(Open(path));
  const CTextPage* converted = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(Texts(PageWords(*converted)), "Before|Under|After");
  EXPECT_TRUE(converted->images.empty());
}

// Two headers of a table turned up 30 degrees, each its own text, and a line slanted into an
// oblique by shearing: their words' upright boxes overlap, so each word the text breaks off
// (after a blank, or starting a text of its own) is marked as set apart. A level line's words are
// not.
TEST_F(TextPipelineTest, WordsOfATiltedLineKnowTheBreaksBetweenThem) {
  ASSERT_TRUE(
      Open(OnePage("BT /F1 12 Tf 0.866 0.5 -0.5 0.866 100 400 Tm (First quarter) Tj ET "
                   "BT /F1 12 Tf 0.866 0.5 -0.5 0.866 160 400 Tm (Second) Tj ET "
                   "BT /F1 12 Tf 1 0 0.3 1 72 600 Tm (Slanted words) Tj ET "
                   "BT /F1 12 Tf 72 700 Td (Level words) Tj ET",
                   "tilted.pdf")));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  std::string marks;
  for (const CTextWord* word : PageWords(*page))
    marks += WideToUtf8(word->text) + (word->tiltedAfterBreak != 0 ? "+ " : " ");
  EXPECT_EQ(marks, "Level words Slanted+ words+ First+ quarter+ Second+ ");
}

TEST_F(TextPipelineTest, ClippedGlyphsAreLeftOut) {
  // The clip keeps about the first two letters of the first word and none of the second.
  ASSERT_TRUE(
      Open(OnePage("q 60 700 22 40 re W n BT /F1 20 Tf 72 720 Td (Clipped) Tj ET Q "
                   "q 300 300 10 10 re W n BT /F1 20 Tf 72 600 Td (Gone) Tj ET Q "
                   "BT /F1 12 Tf 72 500 Td (Whole) Tj ET",
                   "clip.pdf")));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  const auto words = PageWords(*page);
  ASSERT_EQ(words.size(), 2u);
  const std::string clipped = WideToUtf8(words[0]->text);
  EXPECT_LT(clipped.size(), 7u);
  EXPECT_GE(clipped.size(), 1u);
  EXPECT_EQ(std::string("Clipped").substr(0, clipped.size()), clipped);
  EXPECT_EQ(words[0]->charRects.size(), clipped.size());
  EXPECT_EQ(WideToUtf8(words[1]->text), "Whole");
}

// A page of a large user unit is tens of millions of points tall: its text lies beyond where
// whole device units stay exact, and is read all the same, on the page and at its foot.
TEST_F(TextPipelineTest, TextOfAPageOfALargeUserUnitIsRead) {
  PdfFixture pdf;
  const int index =
      pdf.AddPage("BT /F1 12 Tf 72 14000 Td (Far up) Tj ET BT /F1 12 Tf 72 100 Td (Far down) Tj ET",
                  14400, 14400);
  pdf.AddFont(index, "F1");
  pdf.PutPageEntry(index, "UserUnit", "5000");
  const auto path = dir_ / "unit.pdf";
  pdf.Save(path);
  ASSERT_TRUE(Open(path));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  std::vector<std::string> texts;
  for (const CTextWord* word : PageWords(*page)) texts.push_back(WideToUtf8(word->text));
  EXPECT_EQ(texts, (std::vector<std::string>{"Far", "up", "Far", "down"}));
}

// An embedded font the library cannot read is drawn in a stand-in face stretched to the widths
// the document gives; its glyphs' boxes take those widths, so narrow letters set wide apart by
// the stand-in's own advances do not read as words of their own.
TEST_F(TextPipelineTest, TextInABrokenEmbeddedFontReadsInWholeWords) {
  PdfFixture pdf;
  const int index = pdf.AddPage("BT /F7 12 Tf 72 700 Td (Thin lines fill it) Tj ET");
  const std::string program =
      pdf.AddStreamObject("<< >>", std::string("\x00\x01\x00\x00 not a font program", 24));
  std::string widths;
  for (int code = 32; code <= 126; ++code) widths += "600 ";
  pdf.AddResource(index, "Font", "F7",
                  "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Broken /FirstChar 32 "
                  "/LastChar 126 /Widths [" +
                      widths +
                      "] /Encoding /WinAnsiEncoding /FontDescriptor << /Type /FontDescriptor "
                      "/FontName /ABCDEF+Broken /Flags 32 /FontBBox [0 -200 1000 900] "
                      "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 "
                      "/FontFile2 " +
                      program + " >> >>");
  const auto path = dir_ / "broken.pdf";
  pdf.Save(path);
  ASSERT_TRUE(Open(path));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Texts(PageWords(*page)), "Thin|lines|fill|it");
}

TEST_F(TextPipelineTest, GlyphNamesAreDecodedBeforeThePageIsRecorded) {
  ASSERT_TRUE(Open(OnePage("BT /F9 12 Tf 72 720 Td (AB) Tj ET", "names.pdf")));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Texts(PageWords(*page)), "Hi");
  EXPECT_TRUE(processor_.State().glyphNameScanDone);
  EXPECT_FALSE(processor_.State().hexGlyphNames);
}

// Two pages sharing font object 6, whose /Differences name codes 65-67 by numbered glyph names;
// the first page shows two codes directly, the second another code through a form of its own.
std::string SharedFontPdf(const std::string& differences) {
  const std::string stream1 = "BT /F9 12 Tf 72 720 Td (AB) Tj ET";
  const std::string stream2 = "q /Fm1 Do Q";
  const std::string form = "BT /G1 12 Tf 72 700 Td (CA) Tj ET";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 7 0 R "
      "/Resources << /Font << /F9 6 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R "
      "/Resources << /XObject << /Fm1 5 0 R >> >> >>",
      "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /G1 6 0 R >> "
      ">> /Length " +
          std::to_string(form.size()) + " >>\nstream\n" + form + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences [" +
          differences + "] >> >>",
      "<< /Length " + std::to_string(stream1.size()) + " >>\nstream\n" + stream1 + "\nendstream",
      "<< /Length " + std::to_string(stream2.size()) + " >>\nstream\n" + stream2 + "\nendstream",
  };
  return RawPdfText(objects);
}

TEST_F(TextPipelineTest, AFontDecodedOnceServesLaterPagesAndOnlyItsDocument) {
  const auto first = dir_ / "shared1.pdf";
  const auto second = dir_ / "shared2.pdf";
  std::ofstream(first, std::ios::binary) << SharedFontPdf("65 /g72 /g105 /g33");
  // The same object numbers with other names: nothing decoded for the first file may carry over.
  std::ofstream(second, std::ios::binary) << SharedFontPdf("65 /g79 /g75 /g63");
  const struct {
    std::filesystem::path path;
    const char* pageOne;
    const char* pageTwo;
  } cases[] = {{first, "Hi", "!H"}, {second, "OK", "?O"}, {first, "Hi", "!H"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Open(c.path)) << c.path;
    const CTextPage* one = session_->ProcessPage(1, TableSearch{});
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(Texts(PageWords(*one)), c.pageOne) << c.path;
    const CTextPage* two = session_->ProcessPage(2, TableSearch{});
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(Texts(PageWords(*two)), c.pageTwo) << c.path;
  }
}

TEST_F(TextPipelineTest, LinksReachWordsAndPageLinksTheirTargetPage) {
  PdfFixture pdf;
  const int first =
      pdf.AddPage("BT /F1 12 Tf 72 720 Td (web) Tj 0 -20 Td (mail) Tj 0 -20 Td (jump) Tj ET");
  pdf.AddFont(first, "F1");
  const int second = pdf.AddPage("BT /F1 12 Tf 72 720 Td (target) Tj ET");
  pdf.AddFont(second, "F1");
  const auto path = dir_ / "links.pdf";
  pdf.Save(path);
  AddPageAnnotations(
      path, 0,
      {"<< /Type /Annot /Subtype /Link /Rect [60 710 150 740] /A << /S /URI /URI (www.a.com) >> >>",
       "<< /Type /Annot /Subtype /Link /Rect [60 690 150 716] /A << /S /URI /URI (mailto:a@b) >> "
       ">>",
       "<< /Type /Annot /Subtype /Link /Rect [60 670 150 695] /Dest [@P1 /XYZ 0 700 0] >>"});
  ASSERT_TRUE(Open(path));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  const auto words = PageWords(*page);
  ASSERT_EQ(Texts(words), "web|mail|jump");
  EXPECT_EQ(words[0]->linkKind, kLinkWeb);
  EXPECT_EQ(words[0]->linkText, u"http://www.a.com");
  EXPECT_EQ(words[1]->linkKind, kLinkMail);
  EXPECT_EQ(words[1]->linkText, u"a@b");
  EXPECT_EQ(words[2]->linkKind, kLinkPage);
  EXPECT_EQ(words[2]->linkText, u"2");
  EXPECT_EQ(words[2]->linkAnchor, 1);
  ASSERT_EQ(session_->JobState().pageLinkLists.size(), 2u);
  EXPECT_EQ(session_->JobState().pageLinkLists[1].size(), 1u);

  const CTextPage* target = session_->ProcessPage(2, TableSearch{});
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->incomingLinks.size(), 1u);
  EXPECT_EQ(target->incomingLinks.front()->anchor, 1);
  EXPECT_FLOAT_EQ(target->incomingLinks.front()->destY, 92);
}

// A link to a page shown upside down, whose conversion turns it the right way up, leads to the
// same place of the turned page.
TEST_F(TextPipelineTest, ALinkToAPageTurnedTheRightWayUpLeadsToItsPlace) {
  PdfFixture pdf;
  const int first = pdf.AddPage("BT /F1 12 Tf 72 720 Td (jump) Tj ET");
  pdf.AddFont(first, "F1");
  const int second = pdf.AddPage("BT /F1 12 Tf 72 720 Td (target) Tj ET", 612, 792, 180);
  pdf.AddFont(second, "F1");
  const auto path = dir_ / "turned_target.pdf";
  pdf.Save(path);
  AddPageAnnotations(path, 0,
                     {"<< /Type /Annot /Subtype /Link /Rect [60 710 150 740] /Dest [@P1 /XYZ 0 "
                      "700 0] >>"});
  ASSERT_TRUE(Open(path));
  ASSERT_NE(session_->ProcessPage(1, TableSearch{}), nullptr);
  const CTextPage* target = session_->ProcessPage(2, TableSearch{});
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->incomingLinks.size(), 1u);
  EXPECT_FLOAT_EQ(target->incomingLinks.front()->destY, 92);
}

// A page whose text reads upside down, shown so (its own rotation) or drawn so, is converted the
// right way up: its words, their places, its link and its picture are those of the same page
// upright. Text drawn upside down on a page shown upside down reads upright and stays so.
TEST_F(TextPipelineTest, APageWhoseTextReadsUpsideDownIsConvertedTheRightWayUp) {
  struct Case {
    const char* name;
    int rotate;
    const char* turnedDrawing;  // prefix of the content
    const char* linkRect;       // around "second", in the content's own space
  };
  const Case cases[] = {
      {"upright", 0, "", "[60 690 150 716]"},
      {"shown upside down", 180, "", "[60 690 150 716]"},
      {"drawn upside down", 0, "-1 0 0 -1 612 792 cm ", "[462 76 552 102]"},
      {"drawn and shown upside down", 180, "-1 0 0 -1 612 792 cm ", "[462 76 552 102]"},
  };
  std::vector<RectF> upright;  // the upright page's word rectangles, then its picture's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(LinkedPage(
        std::string(c.turnedDrawing) + "BT /F1 12 Tf 72 720 Td (first line) Tj 0 -20 Td (second) "
                                       "Tj ET q 100 0 0 50 72 72 cm /Im1 Do Q",
        612, 792, c.rotate, c.linkRect, std::to_string(&c - cases) + ".pdf")));
    const CTextPage* page = session_->ProcessPage(1, TableSearch{});
    ASSERT_NE(page, nullptr);
    const auto words = PageWords(*page);
    ASSERT_EQ(Texts(words), "first|line|second");
    EXPECT_EQ(words[0]->linkKind, kNoLink);
    EXPECT_EQ(words[2]->linkKind, kLinkWeb);
    ASSERT_EQ(page->images.size(), 1u);
    const std::vector<RectF> places = WordAndPicturePlaces(*page, words);
    if (upright.empty()) upright = places;
    ExpectUprightPlaces(places, upright);
  }
}

// A page whose body of text runs up or down the page as shown (a portrait page shown turned a
// quarter, or a landscape page with its text set sideways) is converted with its text upright:
// a page of the upright one's shape, its words in order at the upright one's places, its link on
// the same word and its picture in the same place. Before, every line was a floating vertical
// line, and a table read from them ran off the page's edge.
TEST_F(TextPipelineTest, APageWhoseTextRunsUpOrDownIsConvertedWithItsTextUpright) {
  struct Case {
    const char* name;
    float width, height;
    int rotate;
    const char* turnedDrawing;  // prefix of the content
    const char* linkRect;       // around "second", in the page's own space
  };
  const Case cases[] = {
      {"upright", 612, 792, 0, "", "[60 690 150 716]"},
      {"shown turned clockwise", 612, 792, 90, "", "[60 690 150 716]"},
      {"shown turned anticlockwise", 612, 792, 270, "", "[60 690 150 716]"},
      {"drawn up a landscape page", 792, 612, 0, "0 1 -1 0 792 0 cm ", "[76 60 102 150]"},
      {"drawn down a landscape page", 792, 612, 0, "0 -1 1 0 0 612 cm ", "[690 462 716 552]"},
  };
  std::string body = "BT /F1 12 Tf 72 720 Td (first line) Tj 0 -20 Td (second) Tj ";
  for (int i = 0; i < 15; ++i) body += "0 -20 Td (a line of ordinary words in the body) Tj ";
  body += "ET q 100 0 0 50 72 72 cm /Im1 Do Q";
  std::vector<RectF> upright;  // the upright page's word rectangles, then its picture's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(LinkedPage(std::string(c.turnedDrawing) + body, c.width, c.height, c.rotate,
                                c.linkRect, "quarter" + std::to_string(&c - cases) + ".pdf")));
    const CTextPage* page = session_->ProcessPage(1, TableSearch{});
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->rect.width, 612);
    EXPECT_FLOAT_EQ(page->rect.height, 792);
    EXPECT_TRUE(page->floatItems.empty());
    const auto words = PageWords(*page);
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(Texts({words.begin(), words.begin() + 3}), "first|line|second");
    EXPECT_EQ(words[0]->linkKind, kNoLink);
    EXPECT_EQ(words[2]->linkKind, kLinkWeb);
    ASSERT_EQ(page->images.size(), 1u);
    const std::vector<RectF> places = WordAndPicturePlaces(*page, words);
    if (upright.empty()) upright = places;
    ExpectUprightPlaces(places, upright);
  }
}

// Lines drawn upside down on an upright page (a label printed the other way up) read in order,
// each run of them turned about its own middle; what hides them is judged where they show.
TEST_F(TextPipelineTest, LinesUpsideDownOnAnUprightPageReadInOrder) {
  const std::string upright =
      "BT /F1 12 Tf 72 700 Td (first upright line) Tj 0 -16 Td (second upright line) Tj ET ";
  const std::string label =
      "q -1 0 0 -1 540 400 cm BT /F1 12 Tf 0 0 Td (Jane Public) Tj 0 -14 Td (12 Some Street) Tj "
      "ET Q ";
  ASSERT_TRUE(Open(OnePage(upright + label, "label.pdf")));
  const CTextPage* page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  auto words = PageWords(*page);
  ASSERT_GE(words.size(), 5u);
  words.erase(words.begin(), words.end() - 5);
  EXPECT_EQ(Texts(words), "Jane|Public|12|Some|Street");
  // The label keeps its place on the page: between x 455 and 540, y 370 and 406 from the top.
  for (const CTextWord* word : words) {
    EXPECT_GE(word->rect.x, 455) << WideToUtf8(word->text);
    EXPECT_LE(word->rect.x + word->rect.width, 540.5) << WideToUtf8(word->text);
    EXPECT_GE(word->rect.y, 370) << WideToUtf8(word->text);
    EXPECT_LE(word->rect.y + word->rect.height, 406) << WideToUtf8(word->text);
  }
  EXPECT_LT(words[0]->rect.x, words[1]->rect.x);
  EXPECT_LT(words[1]->rect.y, words[2]->rect.y);

  // A grey box painted later over the right half of the line as shown hides its first word.
  ASSERT_TRUE(
      Open(OnePage("q -1 0 0 -1 540 400 cm BT /F1 12 Tf 0 0 Td (hidden shown) Tj ET Q "
                   "0.8 g 500 385 60 30 re f",
                   "covered.pdf")));
  page = session_->ProcessPage(1, TableSearch{});
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Texts(PageWords(*page)), "shown");
}

TEST_F(TextPipelineTest, PreviewPagesGetWordsToo) {
  ASSERT_TRUE(Open(OnePage("BT /F1 12 Tf 72 720 Td (Preview words) Tj ET", "preview.pdf")));
  std::unique_ptr<CTextPage> page = PreparePreviewPage(processor_, 1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Texts(PageWords(*page)), "Preview|words");
}

}  // namespace
