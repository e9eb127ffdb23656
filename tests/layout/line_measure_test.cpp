#include <gtest/gtest.h>

#include "layout/flow/line_measure.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// "ab" then "cd", 10 pt (each 10 wide, a blank 2.5), `gap` blank widths apart.
CTextLine* TwoWords(float gapInBlanks) {
  return MakeLine({MakeWord("ab", 0, 0, 0), MakeWord("cd", 10 + 2.5f * gapInBlanks, 0, 1)});
}

int SpacesAfterFirst(float gapInBlanks, bool* tab = nullptr) {
  auto line = TwoWords(gapInBlanks);
  MismatchFonts fonts;
  bool t = false;
  MeasureLineSpaces(FakeMeasure, t, line, 0, fonts);
  if (tab) *tab = t;
  return nsPDFData::AsWord(line->words.front())->spacesAfter;
}

}  // namespace

TEST(MeasureLineSpaces, GapsBecomeBlanksOrTabs) {
  struct Case {
    float gap;
    int spaces;
  } cases[] = {{0.4f, 1}, {0.3f, 0}, {1, 1}, {2, 2}, {3.70f, 3}, {3.75f, -1}, {6, -1}};
  for (const Case& c : cases) EXPECT_EQ(SpacesAfterFirst(c.gap), c.spaces) << c.gap;
  bool tab = false;
  SpacesAfterFirst(3.75f, &tab);
  EXPECT_TRUE(tab);
}

// A symbol-face bullet is written in its text's face, and so are the blanks after it: its gap
// is counted in that face's blanks (1.5 pt here, 2.5 in the symbol face), four of which are a tab.
TEST(MeasureLineSpaces, BlanksAfterASymbolFaceBulletAreTheTextFacesBlanks) {
  CTextWord* bullet = MakeWord("\xEF\x82\xB7", 0, 0, 0, {.font = "Symbol"});
  // The bullet measures a full em (10 pt) as the kit's wide characters do; 6 pt of gap after it.
  CTextWord* text = MakeWord("item", 10 + 6, 0, 1, {.font = "ArialNarrow"});
  CTextLine* line = MakeLine({bullet, text});
  MismatchFonts fonts;
  bool tab = false;
  MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
  EXPECT_EQ(bullet->spacesAfter, -1);
  EXPECT_FLOAT_EQ(bullet->tabPosition, 16);
}

TEST(MeasureLineSpaces, TouchingWordsMeetHalfway) {
  auto line = TwoWords(0.3f);  // 0.75 pt apart
  MismatchFonts fonts;
  bool tab = false;
  MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
  auto* a = nsPDFData::AsWord(line->words.front());
  auto* b = nsPDFData::AsWord(line->words.back());
  EXPECT_FLOAT_EQ(a->rect.width, 10.375f);
  EXPECT_FLOAT_EQ(b->rect.x, 10.375f);
  EXPECT_FLOAT_EQ(b->rect.width, 10.375f);
}

TEST(MeasureLineSpaces, TabPositionIsRelativeToTheOrigin) {
  auto line = TwoWords(8);
  MismatchFonts fonts;
  bool tab = false;
  MeasureLineSpaces(FakeMeasure, tab, line, 5, fonts);
  EXPECT_FLOAT_EQ(nsPDFData::AsWord(line->words.front())->tabPosition, 30 - 5);
}

// Four "ab" words (10 wide, blanks 2.5) with the given gaps in blank widths: the blanks after
// the first three.
std::vector<int> SpacesOfFourWords(float g1, float g2, float g3, bool* tab) {
  float gaps[] = {g1, g2, g3};
  std::vector<CTextWord*> words;
  float x = 0;
  for (int i = 0; i < 4; ++i) {
    words.push_back(MakeWord("ab", x, 0, i));
    if (i < 3) x += 10 + 2.5f * gaps[i];
  }
  CTextLine* line(MakeLine(words));
  MismatchFonts fonts;
  MeasureLineSpaces(FakeMeasure, *tab, line, 0, fonts);
  std::vector<int> spaces;
  for (nsPDFData::CTextBase* w : line->words) spaces.push_back(nsPDFData::AsWord(w)->spacesAfter);
  spaces.pop_back();  // the last word's blanks are the line fitting's business
  return spaces;
}

TEST(MeasureLineSpaces, EvenWideGapsOfAJustifiedLineStayBlanks) {
  struct Case {
    float g1, g2, g3;
    std::vector<int> spaces;
    bool tab;
  } cases[] = {
      {5.8f, 5.9f, 5.8f, {6, 6, 6}, false},  // one stretch everywhere: justified
      {5.8f, 0, 5.8f, {6, 0, 6}, false},     // a stop abutting its word is no gap of the stretch
      {5, 9, 5, {-1, -1, -1}, true},         // gaps of different width: tab stops
      {1, 6, 1, {1, -1, 1}, true},           // one wide gap among blanks: a tab
      {20, 20, 20, {-1, -1, -1}, true},      // too many blanks for a stretch
  };
  for (const Case& c : cases) {
    bool tab = false;
    EXPECT_EQ(SpacesOfFourWords(c.g1, c.g2, c.g3, &tab), c.spaces) << c.g1 << " " << c.g2;
    EXPECT_EQ(tab, c.tab) << c.g1 << " " << c.g2;
  }
  // A two-word line gives no evidence of a stretch.
  bool tab = false;
  EXPECT_EQ(SpacesAfterFirst(6, &tab), -1);
  EXPECT_TRUE(tab);
}

TEST(MeasureLineSpaces, UniformLineMuchWiderThanMeasuredIsAMismatchFontOnce) {
  MismatchFonts fonts;
  for (int i = 0; i < 2; ++i) {
    // Measured 10 + 2.5 + 10 wide; the PDF shows it 1 / 0.6 times as wide.
    CTextLine* line(MakeLine({MakeWord("ab", 0, 0, 0, {}, 10 / 0.6f),
                              MakeWord("cd", 10 / 0.6f + 2.5f / 0.6f, 0, 1, {}, 10 / 0.6f)}));
    bool tab = false;
    MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
    EXPECT_TRUE(line->widthMismatch);
    EXPECT_TRUE(line->uniformFont);
    EXPECT_FLOAT_EQ(line->maxFontSize, 10);
  }
  ASSERT_EQ(fonts.size(), 1u);
  CTextWord* near(MakeWord("x", 0, 0, 0, {10.05f}));
  EXPECT_TRUE(IsMismatchFont(fonts, near));
  AddMismatchFont(near, fonts);
  EXPECT_EQ(fonts.size(), 2u);
}

TEST(MeasureLineSpaces, EnumerationAtTheStart) {
  PageBuilder b;
  struct Case {
    const char* text;
    bool list;
  } cases[] = {{"1. First item", true},
               {"a) second", true},
               {"(a) third", false},
               {"7", false},
               {"Plain text", false}};
  for (const Case& c : cases) {
    CTextLine* line(MakeLine(b.Words(c.text, 0, 0)));
    MismatchFonts fonts;
    bool tab = false;
    MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
    EXPECT_EQ(line->startsWithListNumber != 0, c.list) << c.text;  // a one-word line never counts
  }
}

TEST(MeasureLeadIn, FirstTokenOrLeadingCjkCharacter) {
  CTextLine* chinese(MakeLine({MakeWord("中文字", 0, 0)}));
  EXPECT_FLOAT_EQ(MeasureLeadIn(FakeMeasure, chinese), 10);
  // A bullet glued to the next word is measured together with it.
  CTextWord* bullet = MakeWord("•", 0, 0);
  bullet->spacesAfter = 0;
  CTextLine* item(MakeLine({bullet, MakeWord("Item", 5, 0), MakeWord("more", 40, 0)}));
  EXPECT_FLOAT_EQ(MeasureLeadIn(FakeMeasure, item), 5 + 20);
}

TEST(MeasureLineSpaces, OneWordLineHasNoBlankAfter) {
  CTextLine* line(MakeLine({MakeWord("alone", 0, 0)}));
  MismatchFonts fonts;
  bool tab = false;
  MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
  EXPECT_EQ(nsPDFData::AsWord(line->words.front())->spacesAfter, 0);
  EXPECT_FALSE(line->startsWithListNumber);
}
