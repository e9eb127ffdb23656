// Glyph-name decoding: the rules, the once-per-document hexadecimal scan, and characters of a
// page's fonts overwritten before the page is recorded.
#include <gtest/gtest.h>

#include <string>

#include "engine/glyph_names.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "text_test_util.h"

namespace {

TEST(GlyphNames, DecimalRules) {
  const struct {
    const char* name;
    int value;
  } cases[] = {{"12", 12},           {"g12", 12},     {"ab12", 12},     {"uni0041", 0x41},
               {"uni00410042", -1},  {".notdef", -1}, {"glyph", -1},    {"x", -1},
               {"G3A", -1},          {"cid1234", -1}, {"c12345", 2345}, {"c99999", 9999},
               {"uni1234x", 0x1234}, {"a1", -1}};
  for (const auto& c : cases) EXPECT_EQ(DecodeGlyphName(c.name, false), c.value) << c.name;
}

TEST(GlyphNames, HexRules) {
  const struct {
    const char* name;
    int value;
  } cases[] = {{"G41", 0x41}, {"41", 0x41}, {"g12", 0x12},
               {"G3A", 0x3A}, {"ab12", 12}, {"uni0041", 0x41}};
  for (const auto& c : cases) EXPECT_EQ(DecodeGlyphName(c.name, true), c.value) << c.name;
}

TEST(GlyphNames, HexScanNeedsALetterDigit) {
  const char* names[256] = {};
  names[1] = "g12";
  names[2] = "41";
  EXPECT_FALSE(HasHexStyleGlyphNames(names));
  names[3] = "G3A";
  EXPECT_TRUE(HasHexStyleGlyphNames(names));
  const char* two[256] = {};
  two[7] = "1f";
  EXPECT_TRUE(HasHexStyleGlyphNames(two));
}

std::filesystem::path FontPdf(const TempDir& dir, const std::string& differences,
                              const std::string& name) {
  PdfFixture pdf;
  const int page = pdf.AddPage("BT /F9 12 Tf 72 720 Td (ABC) Tj ET");
  pdf.AddResource(
      page, "Font", "F9",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences [" +
          differences + "] >> >>");
  const auto path = dir / name;
  pdf.Save(path);
  return path;
}

TEST(GlyphNames, PageFontsGetDecodedCharacters) {
  TempDir dir;
  const auto path = FontPdf(dir, "65 /g72 /g105 /A", "decimal.pdf");
  TextPassRun decoded(path, 0, true);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.SpanTexts(), "HiA");
  // Standard names of the base encoding ("ae", "AE") do not make the document hexadecimal.
  EXPECT_FALSE(decoded.hexNames());
}

TEST(GlyphNames, HexNamesFoundByTheScan) {
  TempDir dir;
  TextPassRun decoded(FontPdf(dir, "65 /G48 /G69 /G3A", "hex.pdf"), 0, true);
  ASSERT_TRUE(decoded.ok());
  EXPECT_TRUE(decoded.hexNames());
  EXPECT_EQ(decoded.SpanTexts(), "Hi:");
}

// A name neither the list nor the rules know reads as the glyph the font shows for the code.
TEST(GlyphNames, UndecodableNamesReadTheGlyphShown) {
  TempDir dir;
  TextPassRun decoded(FontPdf(dir, "65 /A /foo /C", "blank.pdf"), 0, true);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.SpanTexts(), "ABC");
}

// The Zapf Dingbats font names its glyphs by a list of its own ("a71", a black circle), not by
// character codes: its check marks, bullets and boxes (a form's ticked box, a chosen radio
// button) read as the symbols they show, whether the font shows its own encoding, the document
// names the glyphs or its map reads their codes as letters.
TEST(GlyphNames, DingbatsReadAsTheSymbolsTheyShow) {
  const struct {
    const char* font;
    const char* shown;
    const char* text;
  } cases[] = {
      {"<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>", "(4ln)", "\u2714\u25CF\u25A0"},
      {"<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats /Encoding << /Differences [65 /a71 "
       "/a20] "
       ">> >>",
       "(AB)", "\u25CF\u2714"},
      // Codes mapped as Latin text still draw the font's own glyphs (the library draws a ticked
      // check box without an appearance of its own so): they read as those, not as "34n".
      {"<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats /Encoding /WinAnsiEncoding >>",
       "(34n)", "\u2713\u2714\u25A0"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    PdfFixture pdf;
    const int page = pdf.AddPage(std::string("BT /F9 12 Tf 72 720 Td ") + c.shown + " Tj ET");
    pdf.AddResource(page, "Font", "F9", c.font);
    pdf.Save(dir / "dingbats.pdf");
    TextPassRun run(dir / "dingbats.pdf", 0, true);
    ASSERT_TRUE(run.ok()) << c.font;
    EXPECT_EQ(run.SpanTexts(), c.text) << c.font;
    EXPECT_EQ(run.page().unreadableChars, 0) << c.font;
  }
}

TEST(GlyphNames, DocumentNamesAreKeptWhole) {
  TempDir dir;
  PdfFixture pdf;
  const int page = pdf.AddPage("BT /F1 12 Tf 72 720 Td (A) Tj ET");
  const std::string longName = "ABCDEF+AVeryLongFontNameThatTheLibraryCutsShort-BoldItalic";
  pdf.AddFont(page, "F1", longName);
  pdf.Save(dir / "long.pdf");
  TextPassRun run(dir / "long.pdf", 0, true);
  ASSERT_TRUE(run.ok());
  ASSERT_FALSE(run.page().styles.empty());
  const char* name = DocumentFontName(run.fonts(), run.page().styles.front()->font);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), longName);
}

}  // namespace
