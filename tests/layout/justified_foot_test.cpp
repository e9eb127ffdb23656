/*
 * Builds small columns of paragraphs from synthetic words and checks whether MarkJustifiedFootLine
 * marks the column's last line. Each parameterized case compares the call's result, the line's
 * endsWithBreak and LastLineEndsWithBreak on its paragraph with one expected flag, so all three
 * must agree. Further tests cover justified paragraphs of a single line and columns with no line
 * at their end.
 */
#include "layout/flow/justified_foot.h"

#include <gtest/gtest.h>

#include <vector>

#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

namespace {

constexpr float kLeft = 72;
constexpr float kEdge = 300;  // where the paragraph's full lines end

// A line from kLeft to `right` of `count` words.
CTextLine* LineTo(float y, float right, int count) {
  std::vector<nsPDFData::CTextWord*> words;
  // For 6 words up to 300 the pitch is (300 - 72) / 6 = 38: words start at 72, 110 and so on, each
  // 35 wide with a gap of 3. `count` must be at least 1, both for this division and for
  // words.back() below.
  const float pitch = (right - kLeft) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float x = kLeft + pitch * static_cast<float>(i);
    words.push_back(MakeWord("word", x, y, 0, {}, pitch - 3));
    words.back()->spacesAfter = i + 1 < count ? 1 : 0;
  }
  // The last word reaches `right` itself.
  words.back()->rect.width = right - words.back()->rect.x;
  return MakeLine(words);
}

struct FootCase {
  const char* name;
  nsPDFData::ParagraphAlignment alignment;
  float lastRight;  // where the paragraph's last line ends
  int lastWords;
  bool lastInColumn;  // the paragraph is the column's last
  bool marked;
};

const FootCase kCases[] = {
    {"a full last line at the foot", nsPDFData::kAlignJustify, kEdge - 0.5f, 6, true, true},
    {"a last line a point short is still full", nsPDFData::kAlignJustify, kEdge - 1, 6, true, true},
    {"a short last line ends the paragraph", nsPDFData::kAlignJustify, kEdge - 20, 6, true, false},
    {"one word has no blank to widen", nsPDFData::kAlignJustify, kEdge, 1, true, false},
    {"a left-aligned paragraph", nsPDFData::kAlignLeft, kEdge, 6, true, false},
    {"a paragraph above another in the column", nsPDFData::kAlignJustify, kEdge, 6, false, false},
};

class JustifiedFoot : public ::testing::TestWithParam<FootCase> {};

TEST_P(JustifiedFoot, MarksOnlyTheFullLastLineOfTheColumnsLastJustifiedParagraph) {
  const FootCase& c = GetParam();
  SCOPED_TRACE(c.name);
  CTextLine* last = LineTo(124, c.lastRight, c.lastWords);
  // The upper lines end at 300 and 299.7 and so set the edge that the last line is judged against:
  // 299 counts as full, 280 does not.
  CTextLine* paragraph = MakeContainer(nsPDFData::kTextParagraph,
                                       {LineTo(100, kEdge, 6), LineTo(112, kEdge - 0.3f, 6), last});
  paragraph->alignment = c.alignment;
  CTextLine* after = MakeContainer(nsPDFData::kTextParagraph, {LineTo(150, kLeft + 40, 2)});
  CTextLine* column = c.lastInColumn ? MakeContainer(nsPDFData::kTextParagraph, {paragraph})
                                     : MakeContainer(nsPDFData::kTextParagraph, {paragraph, after});
  // The mark is a side effect of this call, so it has to run before endsWithBreak is read.
  EXPECT_EQ(MarkJustifiedFootLine(*column), c.marked);
  EXPECT_EQ(last->endsWithBreak != 0, c.marked);
  EXPECT_EQ(nsPDFData::LastLineEndsWithBreak(*paragraph), c.marked);
}

INSTANTIATE_TEST_SUITE_P(Cases, JustifiedFoot, ::testing::ValuesIn(kCases));

// A justified paragraph of one line was read so from its column's edge: its line is full.
TEST(JustifiedFootSingleLine, JustifiedSingleLineIsMarkedWhenItHasABlank) {
  for (const int words : {1, 6}) {
    CTextLine* line = LineTo(124, kEdge, words);
    CTextLine* paragraph = MakeContainer(nsPDFData::kTextParagraph, {line});
    paragraph->alignment = nsPDFData::kAlignJustify;
    CTextLine* column = MakeContainer(nsPDFData::kTextParagraph, {paragraph});
    EXPECT_EQ(MarkJustifiedFootLine(*column), words > 1) << words;
  }
}

// A column ending in a table, or empty, has no line to mark.
TEST(JustifiedFootTables, ColumnEndingInATableOrEmptyIsLeftAlone) {
  CTextLine* empty = MakeContainer(nsPDFData::kTextParagraph, {});
  EXPECT_FALSE(MarkJustifiedFootLine(*empty));
  CTextLine* column =
      MakeContainer(nsPDFData::kTextParagraph, {MakeTable(RectF{kLeft, 100, 200, 40}, 2, 2)});
  EXPECT_FALSE(MarkJustifiedFootLine(*column));
}

}  // namespace
