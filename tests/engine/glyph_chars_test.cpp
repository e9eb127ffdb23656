// Characters read back from embedded fonts: which characters an output may hold, glyph names,
// and the text pass over fonts whose codes map to control codes, to nothing, or to glyphs that
// nothing names.
#include "engine/capture/glyph_chars.h"

#include <gtest/gtest.h>
#include <mupdf/fitz.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/pdf_fixture.h"
#include "support/pdf_fixture_text.h"
#include "support/temp_dir.h"
#include "text_test_util.h"

namespace {

const std::filesystem::path kNamedFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Its glyphs carry no names: the font keeps only its character map.
const std::filesystem::path kUnnamedFont =
    "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";

TEST(GlyphChars, ReadableCharsLeaveOutControlsAndMarks) {
  const struct {
    int c;
    bool readable;
  } cases[] = {
      {'A', true},     {0x20, true},      {0x416, true},   {0x1F600, true}, {0xE000, true},
      {0x00, false},   {0x09, false},     {0x1F, false},   {0x7F, false},   {0x80, false},
      {0x8B, false},   {0x9F, false},     {0xD800, false}, {0xFFFD, false}, {0xFFFE, false},
      {0xFDD0, false}, {0x110000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsReadableChar(c.c), c.readable) << std::hex << c.c;
}

TEST(GlyphChars, GlyphNamesGiveStandardAndNumberedCharacters) {
  const struct {
    const char* name;
    int c;
  } cases[] = {
      {"A", 'A'},      {"Zhecyrillic", 0x416}, {"uni0416", 0x416}, {"u1F600", 0x1F600},
      {"A.sc", 'A'},   {"uni0041.alt", 'A'},   {".notdef", -1},    {"g12", -1},
      {"uni0009", -1}, {"uni00", -1},          {"", -1},           {"uniZZZZ", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CharOfGlyphName(c.name), c.c) << c.name;
}

// A one-page PDF showing `content`, with Helvetica under F1.
std::filesystem::path MakePdf(const TempDir& dir, const std::string& content) {
  PdfFixture pdf;
  const int page = pdf.AddPage(content);
  pdf.AddFont(page, "F1");
  const auto path = dir / "chars.pdf";
  pdf.Save(path);
  return path;
}

std::string Descriptor(const std::string& name, int flags) {
  return "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) +
         " /FontBBox [-1000 -500 2000 1200] /ItalicAngle 0 /Ascent 900 /Descent -250 "
         "/CapHeight 700 /StemV 80 /FontFile2 @S0 >>";
}

// A map from every one-byte code to the code itself: what some makers write for a font of their
// own encoding, so that codes above 127 read as C1 control codes.
const char* const kCodesAsCharsCMap =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap "
    "/CMapName /Codes def /CMapType 2 def "
    "1 begincodespacerange <00> <FF> endcodespacerange "
    "1 beginbfrange <00> <FF> <0000> endbfrange "
    "endcmap CMapName currentdict /CMap defineresource pop end end";

TEST(GlyphChars, CodesMappedToControlCharactersReadTheGlyphNames) {
  if (!std::filesystem::exists(kNamedFont)) GTEST_SKIP() << "no DejaVu Sans";
  TempDir dir;
  const auto path = MakePdf(dir, "BT /F7 12 Tf 72 720 Td <8B898A> Tj ET");
  AddPageFont(path, 0, "F7",
              "<< /Type /Font /Subtype /TrueType /BaseFont /Custom /FirstChar 137 /LastChar 139 "
              "/Widths [278 635 695] /Encoding << /Differences [137 /i /b /R] >> "
              "/ToUnicode @S1 /FontDescriptor @O0 >>",
              {Descriptor("Custom", 32)},
              {{"<< >>", ReadBytes(kNamedFont)}, {"<< >>", kCodesAsCharsCMap}});
  TextPassRun run(path);
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.SpanTexts(), "Rib");
  EXPECT_EQ(run.page().unreadableChars, 0);
}

// The characters of a text as glyphs of a font shown through Identity-H: the string of their
// two-byte codes and the /W array entries of their widths.
struct GlyphText {
  std::string codes;   // "<0012003A...>"
  std::string widths;  // "18 [512] 58 [600] ..."
};

// The glyphs of the characters of `text` in the font file `bytes`; empty when the library
// cannot read the font.
GlyphText GlyphsOf(const std::string& bytes, const std::string& text) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (ctx == nullptr) return {};
  fz_buffer* buffer = nullptr;
  fz_font* font = nullptr;
  int gids[16] = {};
  int widths[16] = {};
  const int n = static_cast<int>(std::min<std::size_t>(text.size(), 16));
  fz_var(buffer);
  fz_var(font);
  bool ok = true;
  fz_try(ctx) {
    buffer = fz_new_buffer_from_copied_data(
        ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    font = fz_new_font_from_buffer(ctx, nullptr, buffer, 0, 0);
    for (int i = 0; i < n; ++i) {
      gids[i] = fz_encode_character(ctx, font, text[i]);
      widths[i] = static_cast<int>(fz_advance_glyph(ctx, font, gids[i], 0) * 1000 + 0.5f);
    }
  }
  fz_always(ctx) {
    fz_drop_font(ctx, font);
    fz_drop_buffer(ctx, buffer);
  }
  fz_catch(ctx) { ok = false; }
  fz_drop_context(ctx);
  if (!ok) return {};
  GlyphText out;
  char digits[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(digits, sizeof digits, "%04X", gids[i]);
    out.codes += digits;
    std::snprintf(digits, sizeof digits, "%d [%d] ", gids[i], widths[i]);
    out.widths += digits;
  }
  out.codes = "<" + out.codes + ">";
  return out;
}

TEST(GlyphChars, AFontWithoutGlyphNamesReadsItsCharacterMapBackwards) {
  if (!std::filesystem::exists(kUnnamedFont)) GTEST_SKIP() << "no Carlito";
  const std::string bytes = ReadBytes(kUnnamedFont);
  TempDir dir;
  const GlyphText glyphs = GlyphsOf(bytes, "Word");
  ASSERT_EQ(glyphs.codes.size(), 18u);
  const auto path = MakePdf(dir, "BT /F7 12 Tf 72 720 Td " + glyphs.codes + " Tj ET");
  AddPageFont(path, 0, "F7",
              "<< /Type /Font /Subtype /Type0 /BaseFont /Unnamed /Encoding /Identity-H "
              "/DescendantFonts [@O1] >>",
              {Descriptor("Unnamed", 4),
               "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Unnamed /CIDToGIDMap /Identity "
               "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
               "/W [" +
                   glyphs.widths + "] /FontDescriptor @O0 >>"},
              {{"<< >>", bytes}});
  TextPassRun run(path);
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.SpanTexts(), "Word");
  EXPECT_EQ(run.page().unreadableChars, 0);
}

// A glyph of a Type 3 font, mapped to a control code: the font has no file to ask.
TEST(GlyphChars, GlyphsNothingTellsAreLeftOutAndCounted) {
  TempDir dir;
  const auto path = MakePdf(dir,
                            "BT /F7 12 Tf 72 720 Td (\\001\\001) Tj ET "
                            "BT /F1 12 Tf 72 700 Td (kept) Tj ET");
  AddPageFont(
      path, 0, "F7",
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] "
      "/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /blotch @S0 >> "
      "/Encoding << /Type /Encoding /Differences [1 /blotch] >> /ToUnicode @S1 "
      "/FirstChar 1 /LastChar 1 /Widths [1000] /Resources << >> >>",
      {}, {{"<< >>", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f"}, {"<< >>", kCodesAsCharsCMap}});
  TextPassRun run(path);
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.SpanTexts(), "kept");
  EXPECT_EQ(run.page().unreadableChars, 2);
}

}  // namespace
