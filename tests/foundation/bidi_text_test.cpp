/*
 * Checks the turning of a line from the order its characters are drawn in to the order they are
 * read in, and the choice of a text's main direction. Shown builds the drawn form by reversing a
 * word written in reading order, VisualToLogical turns the line back, and LogicalText joins the
 * result for comparison. The last tests pin down which characters count as strongly left-to-right
 * or right-to-left.
 */
#include "foundation/bidi_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A right-to-left word as a page shows it: its letters from left to right.
std::u32string Shown(std::u32string word) { return {word.rbegin(), word.rend()}; }

// Keeps only the characters; their source positions and directions have a test of their own below.
std::u32string LogicalText(const std::vector<LogicalChar>& chars) {
  std::u32string text;
  for (const LogicalChar& c : chars) text += c.character;
  return text;
}

TEST(VisualToLogical, PutsLinesOfEachKindIntoReadingOrder) {
  struct Case {
    const char* name;
    std::u32string visual;
    TextDirection paragraph;
    std::u32string logical;
  };
  // In a right-to-left paragraph the word read last is drawn first, so the visual strings name the
  // words in the opposite order to the logical ones. Digits and Latin words are not passed through
  // Shown, since they are drawn as they are read.
  const std::vector<Case> cases = {
      {"pure Arabic", Shown(U"النص") + U" " + Shown(U"العربي"), TextDirection::kRightToLeft,
       U"العربي النص"},
      {"Hebrew with digits", Shown(U"כאן") + U" 365 " + Shown(U"המספר"),
       TextDirection::kRightToLeft, U"המספר 365 כאן"},
      {"Arabic with a Latin word", Shown(U"وسطه") + U" Linux " + Shown(U"كلمة"),
       TextDirection::kRightToLeft, U"كلمة Linux وسطه"},
      {"Latin words in a row inside Arabic", Shown(U"هنا") + U" GNU Linux " + Shown(U"نظام"),
       TextDirection::kRightToLeft, U"نظام GNU Linux هنا"},
      {"a Hebrew word inside Latin", U"the word " + Shown(U"שלום") + U" means peace",
       TextDirection::kLeftToRight, U"the word שלום means peace"},
      {"pure Latin untouched", U"Hello 2024 world (ok).", TextDirection::kLeftToRight,
       U"Hello 2024 world (ok)."},
      {"brackets read the other way", U"(" + Shown(U"نص") + U")", TextDirection::kRightToLeft,
       U"(نص)"},
      // Some producers name a mirrored bracket by the character read, not the shape drawn.
      {"brackets named as read", U")North Reservoir( " + Shown(U"הצפוני"),
       TextDirection::kRightToLeft, U"הצפוני (North Reservoir)"},
      {"brackets named as read beside a pair the right way round",
       U"[" + Shown(U"א") + U"] )" + Shown(U"ב") + U"(", TextDirection::kRightToLeft, U"(ב) [א]"},
  };
  for (const Case& c : cases) {
    const std::vector<LogicalChar> logical = VisualToLogical(c.visual, c.paragraph);
    EXPECT_EQ(LogicalText(logical), c.logical) << c.name;
    // Reordering may swap a bracket for its mirror image but must neither drop nor add a
    // character.
    ASSERT_EQ(logical.size(), c.visual.size()) << c.name;
  }
}

TEST(VisualToLogical, NamesWhereEachCharacterCameFromAndItsDirection) {
  // Shown: "12" then the two letters of "אב" reversed.
  const std::u32string visual = U"12 " + Shown(U"אב");
  const std::vector<LogicalChar> logical = VisualToLogical(visual, TextDirection::kRightToLeft);
  std::vector<std::size_t> sources;
  std::vector<bool> rightToLeft;
  for (const LogicalChar& c : logical) {
    sources.push_back(c.source);
    rightToLeft.push_back(c.rightToLeft);
  }
  // The visual indices are 0 and 1 for the digits, 2 for the space, 3 and 4 for the letters.
  // Reading starts at the right edge, giving 4, 3, 2, and the number then keeps its own order, 0,
  // 1.
  EXPECT_EQ(sources, (std::vector<std::size_t>{4, 3, 2, 0, 1}));
  // The space goes with the right-to-left letters, while the digits stay left-to-right.
  EXPECT_EQ(rightToLeft, (std::vector<bool>{true, true, true, false, false}));
}

TEST(VisualToLogical, EmptyTextGivesNothing) {
  EXPECT_TRUE(VisualToLogical(U"", TextDirection::kRightToLeft).empty());
}

TEST(DominantDirection, FollowsTheLettersThatOutnumberTheOthers) {
  // Four Hebrew letters against five Latin ones; the second Hebrew word in the next line makes it
  // eight against five. Digits do not count, and text without letters falls back to left-to-right.
  EXPECT_EQ(DominantDirection(U"שלום 365 Linux"), TextDirection::kLeftToRight);
  EXPECT_EQ(DominantDirection(U"שלום עולם 365 Linux"), TextDirection::kRightToLeft);
  EXPECT_EQ(DominantDirection(U"2024 - 365"), TextDirection::kLeftToRight);
  EXPECT_TRUE(IsStrongRightToLeft(U'ع'));
  EXPECT_FALSE(IsStrongRightToLeft(U'7'));
  EXPECT_TRUE(IsStrongLeftToRight(U'x'));
}

TEST(StrongRightToLeft, OnlyCharactersFromTheHebrewBlockOnAreRightToLeft) {
  // U+058F is the last code point before the Hebrew block, which starts at U+0590.
  for (char32_t c : {U'A', U'\u00e9', U'\u03a9', U'\u0416', U'\u058f'}) {
    EXPECT_FALSE(IsStrongRightToLeft(c)) << static_cast<unsigned>(c);
  }
  // Includes a mark outside the right-to-left blocks (U+200F), a presentation form and a character
  // above U+FFFF.
  for (char32_t c : {U'\u05be', U'\u05d0', U'\u0627', U'\u200f', U'\ufb1d', U'\U00010800'}) {
    EXPECT_TRUE(IsStrongRightToLeft(c)) << static_cast<unsigned>(c);
  }
}

}  // namespace
