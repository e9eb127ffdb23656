/*
 * Checks how text is classed by its looks: the family taken out of a font name, the family and
 * script that prevail among a set of words, and the place where a list item's text starts. The
 * kit's PageBuilder lays out the words, and the table-driven cases print the input that failed.
 */
#include "layout/flow/line_traits.h"

#include <gtest/gtest.h>

#include "foundation/text.h"
#include "layout/flow/line_measure.h"
#include "layout/kit/layout_kit.h"

using namespace kit;

TEST(LineTraits, FamilyLeavesOutTheStyle) {
  struct Case {
    const char16_t* name;
    const char16_t* family;
  } cases[] = {
      {u"DejaVuSans-Bold", u"DejaVuSans"},
      {u"DejaVuSansMono", u"DejaVuSansMono"},
      {u"TimesNewRomanPS-BoldMT", u"TimesNewRoman"},
      {u"TimesNewRomanPSMT", u"TimesNewRoman"},
      {u"Arial,Bold", u"Arial"},
      {u"ArialMT", u"Arial"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontFamilyKey(c.name), WString(c.family)) << WideToUtf8(c.name);
  }
}

TEST(LineTraits, TheFamilyAndScriptOfMostCharactersWin) {
  PageBuilder b;
  LineStyle mono;
  mono.word.font = "DejaVuSansMono";
  // Five words with 16 letters, in the kit's default Arial, against the 6 characters of "code()":
  // the longer share must decide both answers.
  std::vector<nsPDFData::CTextWord*> words = b.Words("a long line of prose", 72, 100);
  for (nsPDFData::CTextWord* w : b.Words("code()", 200, 100, mono)) words.push_back(w);
  EXPECT_EQ(FamilyOfWords(words), u"Arial");
  EXPECT_EQ(ScriptOfWords(words), LineScript::kLeftToRight);
  // Digits and punctuation have no script; the Hebrew letters decide.
  EXPECT_EQ(ScriptOfWords(b.Words("12 \xD7\x94\xD7\x99 (3)", 72, 120)), LineScript::kHebrew);
  // Three Arabic letters against two Latin ones.
  EXPECT_EQ(ScriptOfWords(b.Words("\xD8\xB0\xD9\x87\xD8\xA8 ab", 72, 140)), LineScript::kArabic);
  EXPECT_EQ(ScriptOfWords(b.Words("12 (3)", 72, 160)), LineScript::kNone);
}

TEST(LineTraits, ListItemsOpenWithABulletOrANumberBeforeTheirText) {
  PageBuilder b;
  struct Case {
    const char* text;
    // Index of the word the item's text starts at; 0 stands both for a line without a marker and
    // for a marker with nothing after it.
    std::size_t textIndex;
  } cases[] = {
      {"\xE2\x80\xA2 item", 1}, {"1. item", 1},    {"(iii) item", 1}, {"- item", 1},
      {"\xE2\x80\xA2", 0},      {"Plain text", 0}, {"2000 years", 0},
  };
  float y = 100;
  for (const Case& c : cases) {
    nsPDFData::CTextLine* line = MakeLine(b.Words(c.text, 72, y += 14));
    EXPECT_EQ(ListItemTextIndex(*line, WordsOf(line)), c.textIndex) << c.text;
  }
}
