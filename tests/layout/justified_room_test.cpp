#include "layout/flow/justified_room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

namespace {

// The section's two columns: their left and right edges.
struct Span {
  float left, right;
};
constexpr Span kFirst{72, 300};
constexpr Span kSecond{320, 540};

// Four words of ten letters: 207.5 pt at their natural widths (letters 5 pt, blanks 2.5 pt),
// set by the PDF in 200 pt, as a kerned face would.
CTextLine* WideLine(float x, float y) {
  std::vector<nsPDFData::CTextWord*> words;
  for (int i = 0; i < 4; ++i) {
    words.push_back(MakeWord("abcdefghij", x + 50.0f * i, y, 0, {}, 48));
    words.back()->spacesAfter = i < 3 ? 1 : 0;
  }
  return MakeLine(words);
}

CTextLine* ShortLine(float x, float y) {
  nsPDFData::CTextWord* word = MakeWord("end.", x, y);
  word->spacesAfter = 0;
  return MakeLine({word});
}

struct RoomCase {
  const char* name;
  nsPDFData::ParagraphAlignment alignment;
  float rightIndent;
  bool wideLineLast;     // the wide line is the paragraph's last, set ragged
  bool wideLineCarried;  // the wide line starts in the second column
  float expected;
};

// Room in the first column: 300 - 72 - indent; in the second: 540 - 320 - indent.
const RoomCase kCases[] = {
    {"full line lacks 4.5 pt", nsPDFData::kAlignJustify, 25, false, false, 25 - 4.5f - 0.25f},
    {"full line fits", nsPDFData::kAlignJustify, 15, false, false, 15},
    {"only the ragged last line is wide", nsPDFData::kAlignJustify, 25, true, false, 25},
    {"left-aligned lines break as they will", nsPDFData::kAlignLeft, 25, false, false, 25},
    {"a carried line counts in its own column", nsPDFData::kAlignJustify, 25, false, true,
     25 - 12.5f - 0.25f},
};

class JustifiedRoom : public ::testing::TestWithParam<RoomCase> {};

TEST_P(JustifiedRoom, RightIndentGivesWhatTheWidestFullLineLacks) {
  const RoomCase& c = GetParam();
  const float x = c.wideLineCarried ? kSecond.left : kFirst.left;
  CTextLine* wide = WideLine(x, 100);
  CTextLine* other = ShortLine(kFirst.left, 112);
  CTextLine* paragraph = c.wideLineLast
                             ? MakeContainer(nsPDFData::kTextFormattedParagraph, {other, wide})
                             : MakeContainer(nsPDFData::kTextFormattedParagraph, {wide, other});
  paragraph->alignment = c.alignment;
  paragraph->rightIndent = c.rightIndent;
  CTextLine* first = MakeContainer(nsPDFData::kTextParagraph, {paragraph});
  first->rect = Rect(kFirst.left, 100, kFirst.right - kFirst.left, 400);
  CTextLine* second = MakeContainer(nsPDFData::kTextParagraph, {});
  second->rect = Rect(kSecond.left, 100, kSecond.right - kSecond.left, 400);
  CTextLine* block = MakeContainer(nsPDFData::kTextBlock, {first, second});

  MakeRoomForJustifiedLines(*block, &FakeMeasure);
  EXPECT_NEAR(paragraph->rightIndent, c.expected, 0.001) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, JustifiedRoom, ::testing::ValuesIn(kCases));

TEST(JustifiedRoomWidth, NaturalWidthCountsScaleSpacingAndBlanksBetweenWords) {
  CTextLine* line = WideLine(kFirst.left, 100);
  EXPECT_FLOAT_EQ(NaturalLineWidth(*line, &FakeMeasure), 207.5f);
  nsPDFData::CTextWord* first = nsPDFData::AsWord(line->words.front());
  first->scalePercent = 90;   // 50 pt -> 45
  first->charSpacing = 0.1f;  // + 10 x 0.1
  EXPECT_FLOAT_EQ(NaturalLineWidth(*line, &FakeMeasure), 207.5f - 5 + 1);
  first->spacesAfter = -1;  // a tab: no natural width
  EXPECT_LT(NaturalLineWidth(*line, &FakeMeasure), 0);
}

}  // namespace
