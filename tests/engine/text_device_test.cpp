// The text device: spans per word and blank, span numbers, styles by colour, lines, ligatures,
// glyph indices and the blanks the device inserts or maps.
#include <gtest/gtest.h>

#include <string>

#include "engine/capture/text_device.h"
#include "support/file_bytes.h"
#include "support/pdf_fixture.h"
#include "support/pdf_fixture_text.h"
#include "support/temp_dir.h"
#include "text_test_util.h"

namespace {

// A one-page PDF with font F1 (Helvetica) and any extra resources written by `extra`.
std::filesystem::path MakePdf(const TempDir& dir, const std::string& content,
                              void (*extra)(PdfFixture&, int) = nullptr) {
  PdfFixture pdf;
  const int page = pdf.AddPage(content);
  pdf.AddFont(page, "F1");
  if (extra != nullptr) extra(pdf, page);
  const auto path = dir / "text.pdf";
  pdf.Save(path);
  return path;
}

std::vector<const TextSpan*> AllSpans(const TextPage& page) {
  std::vector<const TextSpan*> spans;
  for (const TextBlock& b : page.blocks)
    for (const TextLine& l : b.lines)
      for (const TextSpan& s : l.spans) spans.push_back(&s);
  return spans;
}

TEST(TextDevice, WordsAndBlanksBecomeSpansNumberedInOrder) {
  TempDir dir;
  TextPassRun run(MakePdf(dir, "BT /F1 12 Tf 72 720 Td (Hello world) Tj ET"));
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.SpanTexts(), "Hello| |world");
  const auto spans = AllSpans(run.page());
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0]->number, 0);
  EXPECT_EQ(spans[1]->number, -1);
  EXPECT_EQ(spans[1]->ordinal, -1);
  EXPECT_EQ(spans[2]->number, 1);
  EXPECT_EQ(spans[0]->ordinal, spans[2]->ordinal);
  EXPECT_GT(spans[0]->ordinal, 0);
  // Boxes in page space, y downwards: the baseline at 792 - 720 = 72.
  EXPECT_NEAR(spans[0]->box.x0, 72, 0.01);
  EXPECT_LT(spans[0]->box.y0, 72);
  EXPECT_GT(spans[0]->box.y1, 72);
  EXPECT_LT(spans[0]->box.x1, spans[2]->box.x0);
  // Glyph indices count the glyphs of the text item.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(spans[0]->chars[i].glyphIndex, i);
  EXPECT_EQ(spans[2]->chars[0].glyphIndex, 6);
}

TEST(TextDevice, APageOfMoreGlyphsThanTheCapIsRefused) {
  // Text objects of a hundred glyphs each, one more glyph than a page may show in all: the
  // count runs over the whole page, not per object.
  TempDir dir;
  const std::string object = "BT /F1 1 Tf 10 700 Td (" + std::string(100, 'a') + ") Tj ET\n";
  std::string content;
  for (int i = 0; i < 5000; ++i) content += object;
  EXPECT_TRUE(TextPassRun(MakePdf(dir, content)).ok());
  content += "BT /F1 1 Tf 10 700 Td (a) Tj ET\n";
  EXPECT_FALSE(TextPassRun(MakePdf(dir, content)).ok());
}

TEST(TextDevice, ColoursMakeStylesBlendedOverWhite) {
  TempDir dir;
  TextPassRun run(MakePdf(dir,
                          "BT /F1 12 Tf 72 720 Td 1 0 0 rg (Red) Tj ET "
                          "BT /F1 12 Tf 72 700 Td 0 0 1 rg (Blue) Tj ET "
                          "BT /F1 12 Tf 72 680 Td 1 1 1 rg (White) Tj ET "
                          "/GS1 gs BT /F1 12 Tf 72 660 Td 1 0 0 rg (Half) Tj ET",
                          [](PdfFixture& pdf, int page) {
                            pdf.AddResource(page, "ExtGState", "GS1", "<< /ca 0.5 >>");
                          }));
  ASSERT_TRUE(run.ok());
  const auto spans = AllSpans(run.page());
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_NE(spans[0]->style, spans[1]->style);
  EXPECT_DOUBLE_EQ(spans[0]->style->red, 254.0 / 255);
  EXPECT_DOUBLE_EQ(spans[0]->style->green, 0);
  EXPECT_DOUBLE_EQ(spans[1]->style->blue, 254.0 / 255);
  EXPECT_DOUBLE_EQ(spans[2]->style->green, 254.0 / 255);
  EXPECT_DOUBLE_EQ(spans[3]->style->red, 64898.0 / 65025);
  EXPECT_DOUBLE_EQ(spans[3]->style->green, 32640.0 / 65025);
  EXPECT_NEAR(spans[0]->style->size, 12, 1e-4);
}

TEST(TextDevice, BlendTextColorCutsToBytes) {
  const float white[3] = {1, 1, 1};
  double out[3];
  BlendTextColor(white, 1.0f, out);
  EXPECT_DOUBLE_EQ(out[0], 254.0 / 255);
  const float black[3] = {0, 0, 0};
  BlendTextColor(black, 0.0f, out);  // fully transparent: white
  EXPECT_DOUBLE_EQ(out[1], 1.0);
}

TEST(TextDevice, PenJumpsMakeLinesAndBlanks) {
  TempDir dir;
  // "A" then "B" 5 units on (a blank: between 0.15 and 0.9 of the size), then "C" far right on
  // the same baseline (a new line), then "D" on the next line.
  TextPassRun run(MakePdf(dir,
                          "BT /F1 10 Tf 72 720 Td (A) Tj 11.67 0 Td (B) Tj 300 0 Td (C) Tj "
                          "-311.67 -12 Td (D) Tj ET"));
  ASSERT_TRUE(run.ok());
  int lines = 0;
  std::string texts;
  for (const TextBlock& b : run.page().blocks) {
    for (const TextLine& l : b.lines) {
      ++lines;
      for (const TextSpan& s : l.spans) texts += SpanText(s) + "|";
      texts += "/";
    }
  }
  // D continues the block of A and B; C starts a block of its own.
  EXPECT_EQ(texts, "A| |B|/D|/C|/");
  EXPECT_EQ(lines, 3);

  // A thin space (a sixth of the size, between groups of digits or two tight table cells) is a
  // blank; a kerning pair's tenth is none.
  TempDir thin;
  TextPassRun spaced(MakePdf(thin, "BT /F1 10 Tf 72 720 Td [(1) -167 (048) -100 (576)] TJ ET"));
  ASSERT_TRUE(spaced.ok());
  std::string spans;
  for (const TextBlock& b : spaced.page().blocks) {
    for (const TextLine& l : b.lines) {
      for (const TextSpan& s : l.spans) spans += SpanText(s) + "|";
    }
  }
  EXPECT_EQ(spans, "1| |048576|");
}

// Letter spacing widens every gap between the letters of a line alike: gaps as wide as those
// beside them are no blanks, while a word break in the same line (a blank more) stays one.
TEST(TextDevice, LetterSpacedWordsStayWhole) {
  struct Case {
    const char* content;
    const char* spans;
  };
  const Case cases[] = {
      // Every gap 3 pt at 11 pt, past the jump that stands for a blank.
      {"BT /F1 11 Tf 3 Tc 72 720 Td (MEMORANDUM) Tj ET", "MEMORANDUM"},
      // Letter-spaced words set apart by a blank's width more.
      {"BT /F1 11 Tf 3 Tc 72 720 Td [(MEMO) -400 (OF) -400 (ACCORD)] TJ ET", "MEMO| |OF| |ACCORD"},
      // Gaps near the jump, one of them just past it.
      {"BT /F1 11 Tf 2 Tc 72 720 Td [(SU) -30 (VOROV)] TJ ET", "SUVOROV"},
      // A plain label before a letter-spaced name.
      {"BT /F1 11 Tf 72 720 Td [(Name:) -350] TJ 3 Tc (SMITH) Tj ET", "Name:| |SMITH"},
      // A letter-spaced word right after a blank the document drew: the blank's own gap is the
      // word break's, not the word's first letter spacing.
      {"BT /F1 11 Tf 72 720 Td (and ) Tj 3 Tc (spaced) Tj ET", "and| |spaced"},
      // Marks set a blank apart after a drawn blank stay apart, however alike their gaps.
      {"BT /F1 10 Tf 72 720 Td (word ... ) Tj [(]) -250 (]) -250 (;) -250 (]) -250 (do)] TJ ET",
       "word| |...| |]| |]| |;| |]| |do"},
      // The dots of a leader spaced out are one leader.
      {"BT /F1 10 Tf 72 720 Td (Contents ) Tj [(.) -250 (.) -250 (.) -250 (.) -250 (.)] TJ ET",
       "Contents| |....."},
      // A jump back within a letter-spaced line is no letter spacing.
      {"BT /F1 11 Tf 3 Tc 72 720 Td [(ABC) 600 (DEF)] TJ ET", "ABC| |DEF"},
      // Plain words set apart by pen moves alone keep their blanks.
      {"BT /F1 11 Tf 72 720 Td [(Plain) -400 (words) -300 (set) -350 (apart)] TJ ET",
       "Plain| |words| |set| |apart"},
      // A word of one letter between two blanks alike, the next word's first letters kerned
      // together: both blanks are word breaks.
      {"BT /F1 11 Tf 72 720 Td [(be) -333 (a) -333 (T) 80 (wo) -333 (a) -333 (n) (ull)] TJ ET",
       "be| |a| |Two| |a| |null"},
      // Two words of one letter in a row: the blank between them is as wide as those around.
      {"BT /F1 11 Tf 72 720 Td [(for) -333 (a) -333 (C) -333 (code)] TJ ET", "for| |a| |C| |code"},
      {"BT /F1 11 Tf 72 720 Td [(a) -333 (C) -333 (array)] TJ ET", "a| |C| |array"},
      // A word of two letters spaced out between wider breaks stays whole.
      {"BT /F1 11 Tf 3 Tc 72 720 Td [(go) -400 (UP) -400 (now)] TJ ET", "go| |UP| |now"},
      // Characters of a monospaced font (F2) a whole cell apart, as a listing sets its blanks:
      // each cell between them holds a blank, however alike the gaps ("{ 1234 }" before).
      {"BT /F2 11 Tf 72 720 Td [(Example) -600 ({) -600 (1) -600 (2) -600 (3) -600 (}) -600 (x) "
       "-600 (y)] TJ ET",
       "Example| |{| |1| |2| |3| |}| |x| |y"},
      // Letters of a monospaced font spaced out by less than a cell stay one word.
      {"BT /F2 11 Tf 3 Tc 72 720 Td (CODE) Tj ET", "CODE"},
  };
  const auto courier = [](PdfFixture& pdf, int page) { pdf.AddFont(page, "F2", "Courier"); };
  for (const Case& c : cases) {
    TempDir dir;
    TextPassRun run(MakePdf(dir, c.content, courier));
    ASSERT_TRUE(run.ok()) << c.content;
    EXPECT_EQ(run.SpanTexts(), c.spans) << c.content;
    // Spans joined across a dropped blank leave the numbers in unbroken order.
    int expected = 0;
    for (const TextSpan* span : AllSpans(run.page())) {
      if (span->number >= 0) {
        EXPECT_EQ(span->number, expected++) << c.content;
      }
    }
  }
}

TEST(TextDevice, LigaturesSplitAndNonBreakingSpaceEndsSpan) {
  TempDir dir;
  TextPassRun run(
      MakePdf(dir, "BT /F2 20 Tf 72 720 Td (AB) Tj ET BT /F1 12 Tf 72 600 Td (a\\240b) Tj ET",
              [](PdfFixture& pdf, int page) {
                pdf.AddResource(page, "Font", "F2",
                                "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                "/Encoding << /Differences [65 /fi] >> >>");
              }));
  ASSERT_TRUE(run.ok());
  const auto spans = AllSpans(run.page());
  ASSERT_GE(spans.size(), 4u);
  const TextSpan& lig = *spans[0];
  ASSERT_GE(lig.chars.size(), 3u);
  EXPECT_EQ(SpanText(lig).substr(0, 2), "fi");
  EXPECT_EQ(lig.chars[0].glyphIndex, lig.chars[1].glyphIndex);
  EXPECT_NEAR(lig.chars[0].box.x1 - lig.chars[0].box.x0, lig.chars[1].box.x1 - lig.chars[1].box.x0,
              1e-3);
  EXPECT_NEAR(lig.chars[0].box.x1, lig.chars[1].box.x0, 1e-3);
  std::string rest;
  for (std::size_t i = 1; i < spans.size(); ++i) rest += SpanText(*spans[i]) + "|";
  EXPECT_EQ(rest, "a| |b|");
}

TEST(TextDevice, StrokedTextHasNoColourAndInvisibleTextIsSuppressed) {
  TempDir dir;
  TextPassRun run(MakePdf(
      dir, "BT /F1 12 Tf 1 Tr 72 720 Td (Out) Tj ET BT /F1 12 Tf 3 Tr 72 700 Td (Gone) Tj ET"));
  ASSERT_TRUE(run.ok());
  const auto spans = AllSpans(run.page());
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0]->style->red, kNoTextColor);
  EXPECT_EQ(spans[0]->suppress, 0);
  EXPECT_EQ(spans[1]->suppress, 1);
}

const char kThreeLetterCMap[] =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def "
    "/CMapName /Adobe-Identity-UCS def /CMapType 2 def "
    "1 begincodespacerange <00> <FF> endcodespacerange "
    "1 beginbfchar <41> <004100420043> endbfchar "
    "endcmap CMapName currentdict /CMap defineresource pop end end";

TEST(TextDevice, OneGlyphForSeveralCharactersIsSliced) {
  TempDir dir;
  const auto path = MakePdf(dir, "BT /F7 20 Tf 72 720 Td (ZA) Tj ET");
  AddPageFont(path, 0, "F7",
              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode @S0 >>", {},
              {{"<< >>", kThreeLetterCMap}});
  TextPassRun run(path);
  ASSERT_TRUE(run.ok());
  const auto spans = AllSpans(run.page());
  ASSERT_EQ(spans.size(), 1u);
  ASSERT_EQ(SpanText(*spans[0]), "ZABC");
  const auto& chars = spans[0]->chars;
  EXPECT_EQ(chars[1].glyphIndex, 1);
  EXPECT_EQ(chars[2].glyphIndex, 2);
  EXPECT_EQ(chars[3].glyphIndex, 3);
  const float w = chars[1].box.x1 - chars[1].box.x0;
  EXPECT_GT(w, 0);
  EXPECT_NEAR(chars[2].box.x1 - chars[2].box.x0, w, 1e-3);
  EXPECT_NEAR(chars[2].box.x0, chars[1].box.x1, 1e-3);
}

// A mark the document sets back onto the letter before it (a vowel sign or an accent placed by the
// font's positioning) belongs to that letter: the jump back to it is no blank, and the pen stays
// after the letter. Here an acute 0.45 em back over the "e" (mapped to the combining acute),
// then the pen forward again to where the "e" ended.
TEST(TextDevice, AMarkSetBackOntoItsLetterMakesNoBlank) {
  TempDir dir;
  const auto path = MakePdf(dir, "BT /F7 20 Tf 72 720 Td [(ne) 450 (B) -117 (t)] TJ ET");
  AddPageFont(path, 0, "F7",
              "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences "
              "[66 /acute] >> /ToUnicode @S0 >>",
              {},
              {{"<< >>",
                "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def "
                "/CMapName /Adobe-Identity-UCS def /CMapType 2 def "
                "1 begincodespacerange <00> <FF> endcodespacerange "
                "4 beginbfchar <42> <0301> <6E> <006E> <65> <0065> <74> <0074> endbfchar "
                "endcmap CMapName currentdict /CMap defineresource pop end end"}});
  TextPassRun run(path);
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.SpanTexts(), "ne\u0301t");
}

TEST(TextDevice, FontsWithDecodedNamesTakeMetricsOverAThousand) {
  const std::filesystem::path ttf =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // 2048 units per em
  if (!std::filesystem::exists(ttf)) GTEST_SKIP() << "no DejaVu Sans";
  TempDir dir;
  // One letter each: the fixture's widths need not match the glyphs the names lead to.
  const auto path =
      MakePdf(dir, "BT /F7 12 Tf 72 720 Td (A) Tj ET BT /F8 12 Tf 72 600 Td (A) Tj ET");
  const std::string descriptor =
      "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] "
      "/ItalicAngle 0 "
      "/Ascent 928 /Descent -236 /CapHeight 700 /StemV 80 /FontFile2 @S0 >>";
  const std::vector<FixtureStream> streams{{"<< >>", ReadBytes(ttf)}};
  AddPageFont(path, 0, "F7",
              "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 65 /LastChar 66 "
              "/Widths [600 600] "
              "/Encoding << /Differences [65 /g72 /g105] >> /FontDescriptor @O0 >>",
              {descriptor}, streams);
  AddPageFont(path, 0, "F8",
              "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 65 /LastChar 66 "
              "/Widths [600 600] "
              "/Encoding /WinAnsiEncoding /FontDescriptor @O0 >>",
              {descriptor}, streams);
  TextPassRun run(path, 0, true);
  ASSERT_TRUE(run.ok());
  const auto spans = AllSpans(run.page());
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(SpanText(*spans[0]), "H");
  EXPECT_EQ(SpanText(*spans[1]), "A");
  const float decoded = spans[0]->box.y1 - spans[0]->box.y0;
  const float plain = spans[1]->box.y1 - spans[1]->box.y0;
  EXPECT_NEAR(decoded / plain, 2048.0 / 1000.0, 0.01);
}

// The bytes of a TrueType font with its horizontal header's ascender set to `ascender` units.
std::string WithAscender(std::string ttf, int ascender) {
  const auto u16 = [&ttf](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(ttf[at])) << 8 |
           static_cast<unsigned char>(ttf[at + 1]);
  };
  const auto u32 = [&u16](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
  const std::size_t tables = u16(4);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = 12 + 16 * i;
    if (ttf.compare(entry, 4, "hhea") != 0) continue;
    const std::size_t at = u32(entry + 8) + 4;
    ttf[at] = static_cast<char>((ascender >> 8) & 0xFF);
    ttf[at + 1] = static_cast<char>(ascender & 0xFF);
  }
  return ttf;
}

// A face whose ascender and descender lie 1.7 em apart (a header taken from a bounding box that
// spans stray tall glyphs) boxes its text as a CJK text face's line, 1.448 em, with the baseline
// where it was; a face of ordinary metrics keeps its own.
TEST(TextDevice, FaceOfImplausiblyTallMetricsBoxesItsTextAsALine) {
  const std::filesystem::path ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(ttf)) GTEST_SKIP() << "no DejaVu Sans";
  TempDir dir;
  const auto path =
      MakePdf(dir, "BT /F7 10 Tf 72 720 Td (A) Tj ET BT /F8 10 Tf 72 600 Td (A) Tj ET");
  const std::string descriptor =
      "<< /Type /FontDescriptor /FontName /Tall /Flags 32 /FontBBox [-1021 -463 1793 1232] "
      "/ItalicAngle 0 /Ascent 0 /Descent 0 /CapHeight 700 /StemV 80 /FontFile2 @S0 >>";
  const std::string font =
      "<< /Type /Font /Subtype /TrueType /BaseFont /Tall /FirstChar 65 /LastChar 65 "
      "/Widths [600] /Encoding /WinAnsiEncoding /FontDescriptor @O0 >>";
  const std::string bytes = ReadBytes(ttf);
  AddPageFont(path, 0, "F7", font, {descriptor}, {{"<< >>", WithAscender(bytes, 3000)}});
  AddPageFont(path, 0, "F8", font, {descriptor}, {{"<< >>", bytes}});
  TextPassRun run(path, 0, true);
  ASSERT_TRUE(run.ok());
  const auto spans = AllSpans(run.page());
  ASSERT_EQ(spans.size(), 2u);
  // Boxes in points from the page's top: the baselines are at 72 and 192.
  EXPECT_NEAR(spans[0]->box.y1 - spans[0]->box.y0, 14.48f, 0.01f);
  EXPECT_NEAR(792 - 720 - spans[0]->box.y0, 11.6f, 0.01f);
  EXPECT_NEAR(spans[1]->box.y1 - spans[1]->box.y0, 10.0f * (1901 + 483) / 2048, 0.01f);
}

// The bytes of the library's own Times face, a bare CFF font: it has no line metrics of its own,
// and the library takes its bounding box for them.
std::string BuiltInTimesCff() {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
  if (ctx == nullptr) return std::string();
  int size = 0;
  const unsigned char* data = fz_lookup_base14_font(ctx, "Times-Roman", &size);
  std::string bytes = data != nullptr ? std::string(reinterpret_cast<const char*>(data),
                                                    static_cast<std::size_t>(size))
                                      : std::string();
  fz_drop_context(ctx);
  return bytes;
}

// An embedded CFF face boxes its text by its descriptor's ascent and descent (1 em here, where
// its bounding box spans 1.3 em and lines 1.2 em apart would overlap); a descriptor of zeros, or
// of no ordinary proportions, leaves the face's own box.
TEST(TextDevice, EmbeddedCffFaceTakesItsDescriptorsLineBox) {
  const std::string cff = BuiltInTimesCff();
  ASSERT_FALSE(cff.empty());
  TempDir dir;
  const auto path = MakePdf(dir,
                            "BT /F7 10 Tf 72 720 Td (A) Tj ET BT /F8 10 Tf 72 600 Td (A) Tj ET "
                            "BT /F9 10 Tf 72 480 Td (A) Tj ET");
  const auto descriptor = [](int ascent, int descent) {
    return "<< /Type /FontDescriptor /FontName /ABCDEF+NimbusRoman-Regular /Flags 4 "
           "/FontBBox [-168 -281 1000 1053] /ItalicAngle 0 /Ascent " +
           std::to_string(ascent) + " /Descent " + std::to_string(descent) +
           " /CapHeight 662 /StemV 80 /FontFile3 @S0 >>";
  };
  const std::string font =
      "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+NimbusRoman-Regular /FirstChar 65 "
      "/LastChar 65 /Widths [722] /Encoding /WinAnsiEncoding /FontDescriptor @O0 >>";
  const std::vector<FixtureStream> streams{{"<< /Subtype /Type1C >>", cff}};
  AddPageFont(path, 0, "F7", font, {descriptor(683, -317)}, streams);
  AddPageFont(path, 0, "F8", font, {descriptor(0, 0)}, streams);
  AddPageFont(path, 0, "F9", font, {descriptor(2000, -300)}, streams);
  TextPassRun run(path, 0, true);
  ASSERT_TRUE(run.ok());
  const auto spans = AllSpans(run.page());
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_NEAR(spans[0]->box.y1 - spans[0]->box.y0, 10.0f, 0.01f);
  EXPECT_NEAR(792 - 720 - spans[0]->box.y0, 6.83f, 0.01f);
  const float own = spans[1]->box.y1 - spans[1]->box.y0;
  EXPECT_GT(own, 11.0f);
  EXPECT_NEAR(spans[2]->box.y1 - spans[2]->box.y0, own, 0.01f);
}

}  // namespace
