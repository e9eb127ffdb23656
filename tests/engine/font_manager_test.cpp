/*
 * Checks how a font name from a PDF is mapped to an installed family, and how the manager tallies
 * which of a few CJK candidate faces can show the text. Mapping strips the subset tag and takes
 * the first table row that fits the name and whose family is installed, so the tests give the
 * installed list before they map. Counted text goes through a coverage callback and updates page
 * flags, totals and a list of pending words inside the manager. Those add up from call to call
 * until Reset, which is why most tests build their own manager.
 */
#include "engine/fonts/font_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text.h"

namespace {

// The manager only keeps word pointers; these stand in for words and are never dereferenced.
nsPDFData::CTextWord* FakeWord(int& slot) { return reinterpret_cast<nsPDFData::CTextWord*>(&slot); }

// Arial Black and Segoe UI are left out, so names meant for their rows have to fall through to a
// later row or to the default Latin font.
const std::vector<WString> kStockFonts = {
    u"Arial",  u"Times New Roman", u"Courier New", u"Calibri",       u"Cambria",
    u"Symbol", u"Wingdings",       u"宋体",        u"Malgun Gothic", u"Impact"};

// Keeps the arguments that MapFontName changes next to its return value, so that a test can check
// that they agree.
struct Mapped {
  WString fontName;
  WString family;
  WString source;
  bool bold = false;
  bool italic = false;
  uint8_t isCjk = 0;
  WString result;
};

// The name and the two style flags go in and come back changed. The family starts empty, so
// finding it empty afterwards means that the mapping left it alone.
Mapped Map(CFontManager& m, const WString& pdfName, const WString& text, bool bold = false,
           bool italic = false, FontCoverage count = FontCoverage::kCount) {
  Mapped r;
  r.fontName = pdfName;
  r.bold = bold;
  r.italic = italic;
  r.result = m.MapFontName(r.fontName, r.family, nullptr, r.source, r.bold, r.italic, r.isCjk, text,
                           count);
  return r;
}

TEST(FontNameTableTest, RowsInOrderAndConsistent) {
  const std::vector<FontNameRow>& table = FontNameTable();
  ASSERT_EQ(table.size(), 116u);
  for (const FontNameRow& row : table) {
    EXPECT_EQ(row.installedTest, row.family);
    // A style's face is either blank or the row's own family, so a row cannot send bold or italic
    // text to a different family.
    for (const WString* face : {&row.boldFace, &row.italicFace, &row.boldItalicFace}) {
      EXPECT_TRUE(face->empty() || *face == row.family) << WideToUtf8(row.family);
    }
  }
  // Positions are pinned because the first fitting row wins. The name ArialMT fits both the
  // ArialMT and the Arial patterns, so the ArialMT row at 9 has to stay ahead of the Arial row at
  // 10.
  EXPECT_EQ(table[0].pattern1, u"Aharoni");
  EXPECT_EQ(table[7].family, u"Arial Black");
  EXPECT_EQ(table[9].pattern1, u"ArialMT");
  EXPECT_EQ(table[10].pattern1, u"Arial");
  EXPECT_EQ(table[11].family, u"Malgun Gothic");  // BatangChe
  EXPECT_EQ(table[86].family, u"Segoe UI Symbol");
  EXPECT_EQ(table[86].pattern2, u"SegoeUI");
  EXPECT_EQ(table[115].family, u"PMingLiU");
  EXPECT_TRUE(table[53].boldFace.empty() && table[53].italicFace.empty());  // Latha
}

// A tag goes only when the plus sign is the seventh character and something follows it.
// ABCDEFG+Arial has its plus sign in eighth place and is returned whole.
TEST(FontManagerTest, StripSubsetTag) {
  const std::pair<WString, WString> cases[] = {
      {u"ABCDEF+Arial-BoldMT", u"Arial-BoldMT"},
      {u"ABCDEF+", u"ABCDEF+"},  // seven characters keep their tag
      {u"ABCDEF+X", u"X"},
      {u"ABCDEFG+Arial", u"ABCDEFG+Arial"},
      {u"Arial", u"Arial"},
      {u"", u""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StripSubsetTag(in), out) << WideToUtf8(in);
}

// One CJK character anywhere in the text is enough. The values on either side of an edge pin the
// ranges: U+11FF counts but U+1200 does not, and U+2E80 counts but U+2E7F does not.
TEST(FontManagerTest, CjkTest) {
  EXPECT_TRUE(ContainsCjkChar(u"abc中"));
  EXPECT_TRUE(ContainsCjkChar(u"한국"));
  EXPECT_TRUE(ContainsCjkChar(u"\u1100"));  // Hangul Jamo
  EXPECT_TRUE(ContainsCjkChar(u"\u11FF"));
  EXPECT_TRUE(ContainsCjkChar(u"\u2E80"));
  EXPECT_FALSE(ContainsCjkChar(u"\u2E7F"));
  EXPECT_FALSE(ContainsCjkChar(u"\u1200"));
  EXPECT_FALSE(ContainsCjkChar(u"Hello \u00e9\u2022"));
  EXPECT_FALSE(ContainsCjkChar(u""));
}

TEST(FontManagerTest, ConstructionAndInstalledFonts) {
  CFontManager m;
  EXPECT_EQ(m.KoreanFont(), u"Malgun Gothic");
  // The fallback for unknown names does not exist until the installed list is set, while the
  // Korean face has a value from the start.
  EXPECT_TRUE(m.DefaultLatinFont().empty());
  // Faces begin as covering the page with nothing counted, and counted text then clears the flag
  // of a face that falls short.
  for (int i = 0; i < kCandidateCount; ++i) {
    EXPECT_EQ(m.PageCovers(i), 1);
    EXPECT_EQ(m.CoveredCount(i), 0u);
  }
  m.SetInstalledFonts(kStockFonts);
  EXPECT_EQ(m.DefaultLatinFont(), u"Times New Roman");
  EXPECT_EQ(m.InstalledFonts(), kStockFonts);
  std::vector<WString> usable;
  for (const FontNameRow& row : m.UsableRows()) usable.push_back(row.family);
  // Table order; every row whose family is installed (four rows give Malgun Gothic).
  const std::vector<WString> expected = {
      u"Arial",         u"Arial",           u"Malgun Gothic", u"Malgun Gothic", u"Malgun Gothic",
      u"Malgun Gothic", u"Calibri",         u"Cambria",       u"Courier New",   u"Impact",
      u"Symbol",        u"Times New Roman", u"Wingdings",     u"宋体"};
  EXPECT_EQ(usable, expected);
}

TEST(FontManagerTest, MapFontNameCases) {
  struct Case {
    const char16_t* pdfName;
    const char16_t* text;
    bool bold, italic;
    const char16_t* name;    // output name
    const char16_t* family;  // nullptr: left as it was (empty)
    bool boldOut, italicOut;
    uint8_t isCjk;
  };
  // CJK text changes the result in two cases. Under ArialMT the name comes back empty with family
  // Arial, and under an unknown name both name and family are left alone; isCjk is 1 in both.
  // Styles last only where the matched row has them: Impact keeps italic alone, but loses both
  // when bold and italic are asked for together. Row numbers in the remarks count from one, so row
  // 8 is table[7], Arial Black.
  const Case cases[] = {
      {u"ABCDEF+Arial-BoldMT", u"A", true, false, u"Arial", u"Arial", true, false, 0},
      {u"ArialMT", u"Hello", false, true, u"Arial", u"Arial", false, true, 0},
      {u"ArialMT", u"中文", false, false, u"", u"Arial", false, false, 1},
      {u"ABCDEF+ArialMT", u"x한", false, false, u"", u"Arial", false, false, 1},
      {u"Arial-Bold", u"中文", false, false, u"Arial", u"Arial", false, false, 0},  // not ArialMT
      {u"UnknownFont", u"abc", true, true, u"Times New Roman", u"Times New Roman", true, true, 0},
      {u"arialmt", u"abc", false, false, u"Times New Roman", u"Times New Roman", false, false, 0},
      {u"ABCDEF+Unknown", u"한국어", false, false, u"ABCDEF+Unknown", nullptr, false, false, 1},
      {u"Unknown", u"\u1100\u1161", false, false, u"Unknown", nullptr, false, false, 1},
      {u"Impact", u"x", true, false, u"Impact", u"Impact", false, false, 0},
      {u"Impact", u"x", true, true, u"Impact", u"Impact", false, false, 0},
      {u"Impact", u"x", false, true, u"Impact", u"Impact", false, true, 0},
      {u"Symbol", u"\uF0B7", false, false, u"Symbol", u"Symbol", false, false, 0},
      {u"Wingdings-Regular", u"x", true, true, u"Wingdings", u"Wingdings", false, false, 0},
      {u"SimSun", u"中文", true, false, u"宋体", u"宋体", true, false, 0},
      {u"ABCDEF+宋体", u"中文", false, true, u"宋体", u"宋体", false, true, 0},
      {u"Gulim", u"한국", false, false, u"Malgun Gothic", u"Malgun Gothic", false, false, 0},
      {u"SegoeUI-Bold", u"x", true, false, u"Times New Roman", u"Times New Roman", true, false, 0},
      {u"Arial-Black", u"x", false, false, u"Arial", u"Arial", false, false, 0},  // row 8 unusable
  };
  CFontManager m;
  m.SetInstalledFonts(kStockFonts);
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.pdfName) + " / " + WideToUtf8(c.text));
    const Mapped r = Map(m, c.pdfName, c.text, c.bold, c.italic);
    EXPECT_EQ(r.result, c.name);
    EXPECT_EQ(r.fontName, c.name);
    EXPECT_EQ(r.family, c.family ? WString(c.family) : WString());
    // The source name loses its subset tag even where the font name keeps it: ABCDEF+Unknown with
    // Korean text stays as it is in fontName, but source is Unknown.
    EXPECT_EQ(r.source, StripSubsetTag(c.pdfName));
    EXPECT_EQ(r.bold, c.boldOut);
    EXPECT_EQ(r.italic, c.italicOut);
    EXPECT_EQ(r.isCjk, c.isCjk);
  }
}

TEST(FontManagerTest, RowOrderWithInjectedFamilies) {
  CFontManager m;
  // With these families installed the table's order decides. SegoeUI-Bold, which fell back to
  // Times New Roman under the stock list, now finds a row.
  m.SetInstalledFonts({u"Segoe UI Symbol", u"Segoe UI", u"Arial", u"Arial Black"});
  // "SegoeUI" is the second pattern of the Segoe UI Symbol row, which comes first.
  EXPECT_EQ(Map(m, u"SegoeUI-Bold", u"x").family, u"Segoe UI Symbol");
  // Written with a space, the name does not fit the pattern SegoeUI, so it passes the symbol row
  // and reaches the one for Segoe UI.
  EXPECT_EQ(Map(m, u"ABCDEF+Segoe UI", u"x").family, u"Segoe UI");
  // Bold is asked for here and comes back false, since the Arial Black row offers no bold face.
  const Mapped black = Map(m, u"Arial-Black", u"x", true, false);
  EXPECT_EQ(black.family, u"Arial Black");
  EXPECT_FALSE(black.bold);
  EXPECT_EQ(Map(m, u"ArialUnicodeMS", u"x").family, u"Arial");  // row 9 not installed
}

// Coverage: 宋体 and MS Gothic show everything below U+AC00, JhengHei only U+4E00..U+9FFF,
// the Korean face only Hangul, Arial Unicode MS everything.
unsigned FakeCoverage(const WString& text, const WString& face) {
  // The result is a number of characters, not a yes or no: 中文 gives 2 for 宋体 and 0 for Batang, 한국어
  // gives 0 and 3. A face not listed here gives 0.
  unsigned n = 0;
  for (WChar c : text) {
    bool shown = false;
    if (face == u"Arial Unicode MS") shown = true;
    if (face == u"宋体" || face == u"MS Gothic") shown = c < 0xAC00;
    if (face == u"Microsoft JhengHei") shown = c >= 0x4E00 && c <= 0x9FFF;
    if (face == u"Batang") shown = c >= 0xAC00 && c <= 0xD7A3;
    n += shown ? 1 : 0;
  }
  return n;
}

TEST(FontManagerTest, CoverageCountingAndPendingWords) {
  CFontManager m;
  m.SetInstalledFonts(kStockFonts);
  m.SetKoreanFont(u"Batang");
  m.SetCoverageCallback(FakeCoverage);
  int w1 = 0, w2 = 0, w3 = 0;

  WString family, source, name = u"Unknown";
  bool bold = false, italic = false;
  uint8_t cjk = 0;
  m.MapFontName(name, family, FakeWord(w1), source, bold, italic, cjk, u"中文",
                FontCoverage::kCount);
  // The name is both input and output, so it is set again before each call.
  name = u"Unknown";
  m.MapFontName(name, family, FakeWord(w2), source, bold, italic, cjk, u"한국어",
                FontCoverage::kCount);
  name = u"ArialMT";
  m.MapFontName(name, family, FakeWord(w3), source, bold, italic, cjk, u"中文",
                FontCoverage::kCount);
  name = u"Unknown";
  m.MapFontName(name, family, FakeWord(w3), source, bold, italic, cjk, u"中",
                FontCoverage::kLeave);  // not counted

  // Three calls were counted. The fourth passes kLeave and adds neither a record nor a count,
  // although it names a word already listed.
  ASSERT_EQ(m.PendingWords().size(), 3u);
  EXPECT_EQ(m.PendingWords()[0]->word, FakeWord(w1));
  using Covers = std::array<uint8_t, kCandidateCount>;
  // One entry per candidate, with Arial Unicode MS first and the Korean face last.
  EXPECT_EQ(m.PendingWords()[0]->covers, (Covers{1, 1, 1, 1, 0}));
  EXPECT_EQ(m.PendingWords()[1]->covers, (Covers{1, 0, 0, 0, 1}));
  EXPECT_EQ(m.PendingWords()[2]->covers, (Covers{1, 1, 1, 1, 0}));
  // A page flag stays 1 only if the face covered every counted word. The Korean word clears it for
  // 宋体, and the Chinese word after it does not set it again.
  EXPECT_EQ(m.PageCovers(kCandidateArialUnicode), 1);
  EXPECT_EQ(m.PageCovers(kCandidateSimSun), 0);
  EXPECT_EQ(m.PageCovers(kCandidateKorean), 0);
  // Totals are characters shown over the three words: 2 + 3 + 2 = 7 for Arial Unicode MS, 2 + 0 +
  // 2 = 4 for 宋体 and 0 + 3 + 0 = 3 for Batang. The highest total gives the default CJK font.
  EXPECT_EQ(m.CoveredCount(kCandidateArialUnicode), 7u);
  EXPECT_EQ(m.CoveredCount(kCandidateSimSun), 4u);
  EXPECT_EQ(m.CoveredCount(kCandidateKorean), 3u);
  EXPECT_EQ(m.DefaultCjkFont(), u"Arial Unicode MS");

  // Removing takes the first record of the word and leaves flags and counters alone.
  m.RemovePendingWord(FakeWord(w1));
  ASSERT_EQ(m.PendingWords().size(), 2u);
  EXPECT_EQ(m.PendingWords()[0]->word, FakeWord(w2));
  EXPECT_EQ(m.CoveredCount(kCandidateArialUnicode), 7u);
  EXPECT_EQ(m.PageCovers(kCandidateSimSun), 0);
  m.RemovePendingWord(FakeWord(w1));  // no longer listed: nothing happens
  EXPECT_EQ(m.PendingWords().size(), 2u);

  m.Reset();
  EXPECT_TRUE(m.PendingWords().empty());
  for (int i = 0; i < kCandidateCount; ++i) {
    EXPECT_EQ(m.PageCovers(i), 1);
    EXPECT_EQ(m.CoveredCount(i), 0u);
  }
  // With the totals back at zero all candidates tie, and the tie goes to 宋体.
  EXPECT_EQ(m.DefaultCjkFont(), u"宋体");
}

// Arial Unicode MS loses each tie here although it is the first candidate by index, so it has to
// be strictly ahead to be chosen, as with 7 against 4 above.
TEST(FontManagerTest, DefaultCjkFontPrefersTheListOrderOnTies) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  };
  // Counts per face come from the fake coverage above, with the Korean face "Batang".
  const Case cases[] = {
      {u"中", u"宋体"},      // 宋体, MS Gothic, JhengHei and Arial Unicode MS all 1
      {u"\u3042", u"宋体"},  // kana: 宋体 = MS Gothic = Arial Unicode MS
      {u"한", u"Batang"},    // Korean 1 = Arial Unicode MS 1
  };
  for (const Case& c : cases) {
    // Totals add up between calls, so each case needs a new manager. With a shared one, Arial
    // Unicode MS would have 3 by the last case and beat Batang's 1.
    CFontManager m;
    m.SetInstalledFonts(kStockFonts);
    m.SetKoreanFont(u"Batang");
    m.SetCoverageCallback(FakeCoverage);
    m.CountFontCoverage(c.text, nullptr);
    EXPECT_EQ(m.DefaultCjkFont(), c.expected) << WideToUtf8(c.text);
  }
  // Without a coverage function nothing counts and no face covers.
  CFontManager bare;
  bare.CountFontCoverage(u"中", nullptr);
  // The flag starts at 1, so finding 0 shows that counting without a callback still updates the
  // flags.
  EXPECT_EQ(bare.PageCovers(kCandidateSimSun), 0);
  EXPECT_EQ(bare.DefaultCjkFont(), u"宋体");
}

// No fonts are installed here, so a candidate's name does not depend on its being present. The
// Korean entry follows SetKoreanFont at once, even after it has been read.
TEST(FontManagerTest, CandidateFaces) {
  CFontManager m;
  EXPECT_EQ(m.CandidateFace(kCandidateArialUnicode), u"Arial Unicode MS");
  EXPECT_EQ(m.CandidateFace(kCandidateSimSun), u"宋体");
  EXPECT_EQ(m.CandidateFace(kCandidateMsGothic), u"MS Gothic");
  EXPECT_EQ(m.CandidateFace(kCandidateJhengHei), u"Microsoft JhengHei");
  EXPECT_EQ(m.CandidateFace(kCandidateKorean), u"Malgun Gothic");
  m.SetKoreanFont(u"Batang");
  EXPECT_EQ(m.CandidateFace(kCandidateKorean), u"Batang");
}

}  // namespace
