#include "layout/flow/justified_room.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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
// the painted text by a twip for each of the line's three blanks: 270.15 for the line to 270.
const EdgeCase kCases[] = {
    {"a full line needs its natural width", kJustify, 50, kDoc, false, false, true, 279.75f},
    {"a line painted past its natural width needs the printer's frame past its text", kJustify, 60,
     kDoc, false, false, true, 300.15f},
    {"only the ragged last line is wide", kJustify, 50, kDoc, false, true, true, 92},
    {"left-aligned lines break as they will", nsPDFData::kAlignLeft, 50, kDoc, false, false, true,
     0},
    // Words of 48 pt and three blanks: 199.5 from 72 is 271.5, with the room over it 271.75.
    {"kerned words in the document's face count as painted", kJustify, 50, kDoc, true, false, true,
     271.75f},
    {"kerned words in a stand-in face are measured", kJustify, 50, kStandIn, true, false, true,
     279.75f},
    {"without measures only the text's end and the printer's frame count", kJustify, 50, kDoc,
     false, false, false, 270.15f},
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
  EXPECT_NEAR(JustifiedEdge({paragraph}, c.measured ? &FakeMeasure : nullptr, 0), c.expected, 0.001)
      << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, JustifiedRoom, ::testing::ValuesIn(kCases));

TEST(JustifiedRoomEdge, ColumnSharesTheFurthestEdgeAndRightToLeftTakesNone) {
  CTextLine* narrow = MakeContainer(nsPDFData::kTextFormattedParagraph,
                                    {WideLine(100, 50, kDoc, true), ShortLine(112)});
  CTextLine* wide = MakeContainer(nsPDFData::kTextFormattedParagraph,
                                  {WideLine(130, 50, kDoc, false), ShortLine(142)});
  narrow->alignment = wide->alignment = kJustify;
  EXPECT_NEAR(JustifiedEdge({narrow, wide}, &FakeMeasure, 0), 279.75f, 0.001);
  wide->rightToLeft = 1;
  EXPECT_NEAR(JustifiedEdge({narrow, wide}, &FakeMeasure, 0), 271.75f, 0.001);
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

// With "a" next, the next word would reach 279.5 + 2.5 + 5 = 287. The printer's frame lies a twip
// for each of the line's three blanks past its end: 286.75 for a line to 286.6.
const ReachCase kReachCases[] = {
    {"a long next word leaves the edge at the printer's frame", 286.6f, true, "abcdefghij",
     286.75f},
    {"an edge near the next word's reach goes no further than the printer's frame", 286.4f, true,
     "a", 286.55f},
    {"and no nearer the reach than halfway", 286.8f, true, "a", 286.9f},
    {"a line ending without a blank sets no bound", 286.6f, false, "a", 286.75f},
    {"a reach inside the painted text widens the edge no further", 287.2f, true, "a", 287.2f},
};

class JustifiedReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(JustifiedReach, EdgeStaysShortOfTheNextLinesFirstWord) {
  const ReachCase& c = GetParam();
  CTextLine* paragraph = BrokenParagraph(c.paintedEnd, c.blankAtBreak, c.nextWord);
  EXPECT_NEAR(JustifiedEdge({paragraph}, &FakeMeasure, 0), c.expected, 0.01) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, JustifiedReach, ::testing::ValuesIn(kReachCases));

// A frame given past the reach's rounding (by half a point of glyph inset here) is held back, but
// no nearer the text than half a point clear of the reach, 287: 286.5, not the painted 286.1 and
// the little over it.
TEST(JustifiedReachEdge, TrustingThePageKeepsAnEdgeClearOfTheReach) {
  EXPECT_NEAR(JustifiedEdge({BrokenParagraph(286.1f, true, "a")}, &FakeMeasure, 0.5f), 286.5f,
              0.01);
}

// A justified paragraph of Cambria (set in Caladea) at 10 pt, its words kerned in the document's
// face and painted at their shaped widths from 72 to `paintedEnd`: a full line of three words
// broken at a blank before a ragged last line that opens with "with".
CTextLine* KernedParagraph(const std::vector<std::pair<std::string, float>>& words,
                           float paintedEnd, bool nextBold) {
  float inked = 0;
  for (const auto& [text, width] : words) inked += width;
  const float gap = (paintedEnd - kLeft - inked) / static_cast<float>(words.size() - 1);
  std::vector<nsPDFData::CTextWord*> full;
  float x = kLeft;
  for (const auto& [text, width] : words) {
    full.push_back(MakeWord(text, x, 100, 0, {10, "Cambria"}, width));
    x += width + gap;
  }
  nsPDFData::CTextWord* with = MakeWord("with", kLeft, 112, 0, {10, "Cambria", nextBold}, 18.76f);
  nsPDFData::CTextWord* end = MakeWord("end.", kLeft + 22, 112, 0, {10, "Cambria"}, 17.25f);
  end->spacesAfter = 0;
  std::vector<nsPDFData::CTextWord*> all = full;
  all.insert(all.end(), {with, end});
  for (nsPDFData::CTextWord* word : all) {
    word->format.faceOrigin = kDoc;
    word->kerned = 1;
  }
  CTextLine* paragraph =
      MakeContainer(nsPDFData::kTextFormattedParagraph, {MakeLine(full), MakeLine({with, end})});
  paragraph->alignment = kJustify;
  return paragraph;
}

// Kerned text is set by the reader as one shaped run: "Take To Up with" ends at 72 + 66.08, and
// with a full stop after each of the first three words, whose blanks Caladea kerns by 0.3 pt, at
// 72 + 71.36 (the words' own widths and blanks say 144.26). Each line tells a frame a twip a blank
// past its end; the glyph inset puts it further out than the reach allows. A line whose shaped
// width (45.12) passes its painted text needs that width and a twip, not a quarter point more.
TEST(JustifiedReachEdge, KernedRunsReachAsTheReaderShapesThem) {
  const std::vector<std::pair<std::string, float>> plain = {
      {"Take", 18.98f}, {"To", 9.67f}, {"Up", 12.07f}};
  const std::vector<std::pair<std::string, float>> stops = {
      {"Take.", 21.04f}, {"To.", 11.73f}, {"Up.", 14.13f}};
  struct Case {
    const char* name;
    const std::vector<std::pair<std::string, float>>* words;
    bool nextBold;  // the next word is no part of the line's run
    float paintedEnd;
    float inset;
    float expected;
  } cases[] = {
      {"a shaped reach lets the edge within a tenth of a point of it", &plain, false, 137.6f, 0.5f,
       137.98f},
      {"a word of another look is measured word by word, half a point clear", &plain, true, 137.6f,
       0.5f, 137.84f},
      {"full stops kerned with their blanks bring the reach nearer", &stops, false, 143.2f, 0.5f,
       143.28f},
      {"a line needing more than its painted text gets a twip past its shaped width", &plain, false,
       115.0f, 0.0f, 117.17f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(
        JustifiedEdge({KernedParagraph(*c.words, c.paintedEnd, c.nextBold)}, &MeasureText, c.inset),
        c.expected, 0.01)
        << c.name;
  }
}

// A justified paragraph of one full line of `words` words of two letters (5 pt each, the blanks
// between them widened) painted from 72 to `paintedEnd`, and a ragged last line.
CTextLine* SpreadParagraph(int words, float paintedEnd, float y) {
  std::vector<nsPDFData::CTextWord*> row;
  const float pitch = (paintedEnd - kLeft - 10) / static_cast<float>(words - 1);
  for (int i = 0; i < words; ++i) {
    row.push_back(MakeWord("ab", kLeft + pitch * static_cast<float>(i), y, 0, {}, 10));
    row.back()->spacesAfter = i + 1 < words ? 1 : 0;
  }
  CTextLine* paragraph =
      MakeContainer(nsPDFData::kTextFormattedParagraph, {MakeLine(row), ShortLine(y + 12)});
  paragraph->alignment = kJustify;
  return paragraph;
}

// Where a column's justified lines tell the printer's frame lay, from their painted ends and their
// blanks: a line of 21 words (20 blanks) falls a point short of it, one of 11 words half a point.
TEST(JustifiedRoomEdge, PrinterFrameIsTheMiddleOfWhatTheLinesTell) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> lines;  // words and painted end of each full line
    float expected;
  } cases[] = {
      {"a line of many blanks ends further short", {{21, 532}}, 533},
      {"a line of few blanks ends nearer", {{11, 532}}, 532.5f},
      {"a line not stretched to the frame does not pull it in",
       {{21, 532.1f}, {21, 531.9f}, {21, 530.2f}},
       532.9f},
      {"nor does one stretched past the others push it out, but its text stays inside",
       {{21, 531.6f}, {21, 531.5f}, {2, 532.8f}},
       532.8f},
  };
  for (const Case& c : cases) {
    std::vector<CTextLine*> column;
    float y = 100;
    for (const auto& [words, end] : c.lines) {
      column.push_back(SpreadParagraph(words, end, y));
      y += 30;
    }
    EXPECT_NEAR(JustifiedEdge(column, nullptr, 0), c.expected, 0.01) << c.name;
  }
  // Paragraphs moved left afterwards by a glyph inset get the frame that much further out, so
  // that it stays where the page has it.
  EXPECT_NEAR(JustifiedEdge({SpreadParagraph(21, 532, 100)}, nullptr, 0.1f), 533.1f, 0.01);
}

// Only a Word page of one column gives its frame the glyph inset further out: columns side by
// side keep the frame their lines tell, and other targets move no paragraph left.
TEST(JustifiedRoomEdge, FrameInsetOnlyForOneColumnWordPages) {
  struct Case {
    const char* name;
    FlowTarget target;
    bool severalColumns;
    float expected;
  } cases[] = {
      {"one column of a Word page", FlowTarget::kWord, false, 533.1f},
      {"columns side by side on a Word page", FlowTarget::kWord, true, 533},
      {"one column of a slide", FlowTarget::kSlide, false, 533},
      {"one column of an e-book", FlowTarget::kBook, false, 533},
  };
  for (const Case& c : cases) {
    const float inset = JustifiedFrameInset(c.target, c.severalColumns);
    EXPECT_NEAR(JustifiedEdge({SpreadParagraph(21, 532, 100)}, nullptr, inset), c.expected, 0.01)
        << c.name;
  }
}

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
