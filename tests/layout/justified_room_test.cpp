#include "layout/flow/justified_room.h"

#include <gtest/gtest.h>

#include <vector>

#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

namespace {

constexpr float kLeft = 72;

// Four words of ten letters: 207.5 pt at their natural widths (letters 5 pt, blanks 2.5 pt),
// each painted 48 pt wide, `pitch` apart.
CTextLine* WideLine(float y, float pitch, FaceOrigin face, bool kerned) {
  std::vector<nsPDFData::CTextWord*> words;
  for (int i = 0; i < 4; ++i) {
    words.push_back(MakeWord("abcdefghij", kLeft + pitch * static_cast<float>(i), y, 0, {}, 48));
    words.back()->spacesAfter = i < 3 ? 1 : 0;
    words.back()->format.faceOrigin = face;
    words.back()->kerned = kerned ? 1 : 0;
  }
  return MakeLine(words);
}

CTextLine* ShortLine(float y) {
  nsPDFData::CTextWord* word = MakeWord("end.", kLeft, y);
  word->spacesAfter = 0;
  return MakeLine({word});
}

struct EdgeCase {
  const char* name;
  nsPDFData::ParagraphAlignment alignment;
  float pitch;  // between the wide line's words; 50 paints it up to 270
  FaceOrigin face;
  bool kerned;
  bool wideLineLast;  // the wide line is the paragraph's last, set ragged
  bool measured;      // a measuring callback is given
  float expected;
};

constexpr auto kJustify = nsPDFData::kAlignJustify;
constexpr auto kDoc = FaceOrigin::kDocument;
constexpr auto kStandIn = FaceOrigin::kStandIn;

// Natural width 207.5 from 72: 279.5, with the room over it 279.75. The printer's frame lies past
// the painted text by a tenth of a percent of its width: 270.198 for the line painted 198 pt wide.
const EdgeCase kCases[] = {
    {"a full line needs its natural width", kJustify, 50, kDoc, false, false, true, 279.75f},
    {"a line painted past its natural width needs the printer's frame past its text", kJustify, 60,
     kDoc, false, false, true, 300.228f},
    {"only the ragged last line is wide", kJustify, 50, kDoc, false, true, true, 92.02f},
    {"left-aligned lines break as they will", nsPDFData::kAlignLeft, 50, kDoc, false, false, true,
     0},
    // Words of 48 pt and three blanks: 199.5 from 72 is 271.5, with the room over it 271.75.
    {"kerned words in the document's face count as painted", kJustify, 50, kDoc, true, false, true,
     271.75f},
    {"kerned words in a stand-in face are measured", kJustify, 50, kStandIn, true, false, true,
     279.75f},
    {"without measures only the text's end and the printer's frame count", kJustify, 50, kDoc,
     false, false, false, 270.198f},
};

class JustifiedRoom : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(JustifiedRoom, EdgeHoldsEveryFullLineAtItsNaturalWidth) {
  const EdgeCase& c = GetParam();
  CTextLine* wide = WideLine(100, c.pitch, c.face, c.kerned);
  CTextLine* other = ShortLine(112);
  CTextLine* paragraph = c.wideLineLast
                             ? MakeContainer(nsPDFData::kTextFormattedParagraph, {other, wide})
                             : MakeContainer(nsPDFData::kTextFormattedParagraph, {wide, other});
  paragraph->alignment = c.alignment;
  EXPECT_NEAR(JustifiedEdge({paragraph}, c.measured ? &FakeMeasure : nullptr), c.expected, 0.001)
      << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, JustifiedRoom, ::testing::ValuesIn(kCases));

TEST(JustifiedRoomEdge, ColumnSharesTheFurthestEdgeAndRightToLeftTakesNone) {
  CTextLine* narrow = MakeContainer(nsPDFData::kTextFormattedParagraph,
                                    {WideLine(100, 50, kDoc, true), ShortLine(112)});
  CTextLine* wide = MakeContainer(nsPDFData::kTextFormattedParagraph,
                                  {WideLine(130, 50, kDoc, false), ShortLine(142)});
  narrow->alignment = wide->alignment = kJustify;
  EXPECT_NEAR(JustifiedEdge({narrow, wide}, &FakeMeasure), 279.75f, 0.001);
  wide->rightToLeft = 1;
  EXPECT_NEAR(JustifiedEdge({narrow, wide}, &FakeMeasure), 271.75f, 0.001);
}

// A full line whose four words end, as painted, at `paintedEnd` (natural width 207.5 from 72:
// 279.5), broken at a blank before the paragraph's ragged last line, which opens with
// `nextWord` (5 pt a letter, and 2.5 pt for the blank before it).
CTextLine* BrokenParagraph(float paintedEnd, bool blankAtBreak, const char* nextWord) {
  CTextLine* full = WideLine(100, (paintedEnd - kLeft - 48) / 3, kDoc, false);
  nsPDFData::AsWord(full->words.back())->spacesAfter = blankAtBreak ? 1 : 0;
  nsPDFData::CTextWord* end = MakeWord("end.", kLeft + 60, 112);
  end->spacesAfter = 0;
  CTextLine* next = MakeLine({MakeWord(nextWord, kLeft, 112), end});
  CTextLine* paragraph = MakeContainer(nsPDFData::kTextFormattedParagraph, {full, next});
  paragraph->alignment = kJustify;
  return paragraph;
}

struct ReachCase {
  const char* name;
  float paintedEnd;
  bool blankAtBreak;
  const char* nextWord;
  float expected;
};

// With "a" next, the next word would reach 279.5 + 2.5 + 5 = 287. The printer's frame lies a
// tenth of a percent of the line's painted width past its end: 286.815 for a line to 286.6.
const ReachCase kReachCases[] = {
    {"a long next word leaves the edge at the printer's frame", 286.6f, true, "abcdefghij",
     286.815f},
    {"an edge near the next word's reach goes no further than the printer's frame", 286.4f, true,
     "a", 286.614f},
    {"and no nearer the reach than halfway", 286.6f, true, "a", 286.8f},
    {"a line ending without a blank sets no bound", 286.6f, false, "a", 286.815f},
    {"a reach inside the painted text widens the edge no further", 287.2f, true, "a", 287.2f},
};

class JustifiedReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(JustifiedReach, EdgeStaysShortOfTheNextLinesFirstWord) {
  const ReachCase& c = GetParam();
  CTextLine* paragraph = BrokenParagraph(c.paintedEnd, c.blankAtBreak, c.nextWord);
  EXPECT_NEAR(JustifiedEdge({paragraph}, &FakeMeasure), c.expected, 0.01) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, JustifiedReach, ::testing::ValuesIn(kReachCases));

TEST(JustifiedRoomWidth, NaturalWidthCountsScaleSpacingAndBlanksBetweenWords) {
  CTextLine* line = WideLine(100, 50, kDoc, false);
  EXPECT_FLOAT_EQ(NaturalLineWidth(*line, &FakeMeasure), 207.5f);
  nsPDFData::CTextWord* first = nsPDFData::AsWord(line->words.front());
  first->scalePercent = 90;   // 50 pt -> 45
  first->charSpacing = 0.1f;  // + 10 x 0.1
  EXPECT_FLOAT_EQ(NaturalLineWidth(*line, &FakeMeasure), 207.5f - 5 + 1);
  first->spacesAfter = -1;  // a tab: no natural width
  EXPECT_LT(NaturalLineWidth(*line, &FakeMeasure), 0);
}

}  // namespace
