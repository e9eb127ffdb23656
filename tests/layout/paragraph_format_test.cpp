#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "foundation/measure.h"
#include "layout/flow/paragraph_format.h"
#include "layout/flow/paragraph_split.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

std::vector<float> SpacerHeights(const NodeList& list) {
  std::vector<float> heights;
  for (const CTextBase* node : list) {
    auto* line = nsPDFData::AsLine(node);
    if (line && line->isSpacer) heights.push_back(line->lineSpacing);
  }
  return heights;
}

}  // namespace

TEST(InsertSpacerParagraphs, TenPointSpacersThenTheRest) {
  struct Case {
    float gap;
    std::vector<float> heights;
    float rest;
  } cases[] = {{35, {10, 10, 15}, 0},  {20, {10, 10}, 0},   {19.97f, {19.95f}, 0.02f},
               {19.99f, {20}, -0.01f}, {0.02f, {0}, 0.02f}, {0.99f, {1}, -0.01f}};
  for (const Case& c : cases) {
    NodeList list;
    SpacerBudget budget(KitArena());
    float rest = InsertSpacerParagraphs(list, c.gap, list.end(), budget);
    std::vector<float> heights = SpacerHeights(list);
    ASSERT_EQ(heights.size(), c.heights.size()) << c.gap;
    for (std::size_t i = 0; i < heights.size(); ++i)
      EXPECT_NEAR(heights[i], c.heights[i], 1e-4) << c.gap;
    EXPECT_NEAR(rest, c.rest, 1e-4) << c.gap;
    for (CTextBase* node : list) {
      auto* spacer = nsPDFData::AsLine(node);
      EXPECT_EQ(spacer->kind, nsPDFData::kTextFormattedParagraph);
      EXPECT_EQ(spacer->lineRule, nsPDFData::kLineRuleExact);
      EXPECT_TRUE(spacer->children.empty());
    }
    list.clear();
  }
}

TEST(InsertSpacerParagraphs, AbsurdGapBecomesOneSpacer) {
  for (float gap : {1.0e9f, 536870912.0f}) {  // 2^29: subtracting 10 would change nothing
    NodeList list;
    SpacerBudget budget(KitArena());
    InsertSpacerParagraphs(list, gap, list.end(), budget, 1.0e9f);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(std::isfinite(nsPDFData::AsLine(list.front())->lineSpacing));
    list.clear();
  }
  NodeList list;
  SpacerBudget budget(KitArena());
  EXPECT_EQ(InsertSpacerParagraphs(list, INFINITY, list.end(), budget), 0);
  EXPECT_TRUE(list.empty());
}

TEST(InsertSpacerParagraphs, GapsPastThePageBudgetBecomeOneSpacerEach) {
  NodeList list;
  SpacerBudget budget(KitArena());
  const float gap = kLargestPageSide;
  const int runs = static_cast<int>(kPageSpacerRunRoom / gap);
  for (int i = 0; i < runs; ++i) InsertSpacerParagraphs(list, gap, list.end(), budget);
  const std::size_t spacersOfRuns = list.size();
  EXPECT_GT(spacersOfRuns, static_cast<std::size_t>(runs));  // runs of 10-pt spacers
  for (int i = 0; i < 100; ++i) InsertSpacerParagraphs(list, gap, list.end(), budget);
  EXPECT_EQ(list.size(), spacersOfRuns + 100);
  list.clear();
}

TEST(SetSpaceBefore, SmallGapsBecomeSpaceBeforeNegativeOnesShortenTheTop) {
  NodeList column;
  CTextLine* paragraph =
      MakeContainer(nsPDFData::kTextFormattedParagraph, {MakeLine({MakeWord("x", 72, 103.33f)})});
  column.push_back(paragraph);
  SpacerBudget budget(KitArena());
  EXPECT_NEAR(SetSpaceBefore(paragraph, column, 100, column.begin(), budget), -0.02f, 1e-4);
  EXPECT_NEAR(paragraph->spaceBefore, 3.35f, 1e-4);

  paragraph->spaceBefore = 0;
  EXPECT_EQ(SetSpaceBefore(paragraph, column, 105.33f, column.begin(), budget),
            0);  // 2 pt of overlap
  EXPECT_NEAR(paragraph->children.front()->rect.y, 105.33f, 1e-4);
  EXPECT_NEAR(paragraph->children.front()->rect.height, 10, 1e-4);

  SetSpaceBefore(paragraph, column, 80, column.begin(), budget);  // 25.33: spacers 10, 15.35
  EXPECT_EQ(column.size(), 3u);
  column.clear();
}

namespace {

struct Formatted {
  std::unique_ptr<CTextLine> column;
  CTextLine* paragraph;
  ParagraphBox box;
};

// One formatted paragraph of the given lines in a column of its own, or after another paragraph
// of the column (`afterAnother`): then the gap above it becomes space before or spacers.
Formatted Format(std::vector<CTextLine*> lines, float previousBottom, float nextTop,
                 FlowTarget target = FlowTarget::kWord, TextMeasureCallback measure = FakeMeasure,
                 bool afterAnother = false) {
  Formatted f;
  f.column.reset(new CTextLine(nsPDFData::kTextParagraph));
  f.paragraph = KitArena().Make<CTextLine>(nsPDFData::kTextFormattedParagraph);
  for (CTextLine* l : lines) f.paragraph->children.push_back(l);
  if (afterAnother)
    f.column->children.push_back(KitArena().Make<CTextLine>(nsPDFData::kTextFormattedParagraph));
  f.column->children.push_back(f.paragraph);
  for (CTextLine* l : lines) {
    MismatchFonts fonts;
    bool tab = false;
    MeasureLineSpaces(measure, tab, l, 0, fonts);
  }
  MismatchFonts fonts;
  SpacerBudget budget(KitArena());
  FormatParagraph(f.paragraph, f.column->children, std::prev(f.column->children.end()), 0,
                  previousBottom, 500, nextTop, f.box, 792, fonts, target, measure, budget);
  return f;
}

// The table as the only child of a paragraph, formatted in a column of its own (below 90, the
// page 792 high); the paragraph lives in the kit's arena, the column only lists it.
CTextLine* FormatTableParagraph(nsPDFData::CLogicTable* table, ParagraphBox& box) {
  CTextLine column(nsPDFData::kTextParagraph);
  auto* paragraph = MakeContainer(nsPDFData::kTextFormattedParagraph, {table});
  column.children.push_back(paragraph);
  MismatchFonts fonts;
  SpacerBudget budget(KitArena());
  FormatParagraph(paragraph, column.children, column.children.begin(), 0, 90, 500, 200, box, 792,
                  fonts, FlowTarget::kWord, FakeMeasure, budget);
  return paragraph;
}

}  // namespace

TEST(FormatParagraph, LineMatchingItsMeasuredHeightIsSingle) {
  Formatted f = Format({MakeLine({MakeWord("Title", 72, 100, 0, {10}, -1, 12.05f)})}, 90, 130);
  EXPECT_EQ(f.paragraph->lineRule, nsPDFData::kLineRuleSingle);
  EXPECT_FLOAT_EQ(f.paragraph->lineSpacing, 12);
  EXPECT_FLOAT_EQ(f.paragraph->leftIndent, 72);
  EXPECT_FLOAT_EQ(f.paragraph->rightIndent, 0);
  EXPECT_FLOAT_EQ(f.box.bottom, 112);
}

TEST(FormatParagraph, SymbolLineKeepsAnExactHeight) {
  Formatted f = Format(
      {MakeLine({MakeWord("x", 72, 100, 0, {.size = 10, .font = "Symbol"}, -1, 15.33f)})}, 90, 130);
  EXPECT_EQ(f.paragraph->lineRule, nsPDFData::kLineRuleExact);
  EXPECT_NEAR(f.paragraph->lineSpacing, 15.3f, 1e-4);
}

// Evenly pitched lines, measured 12 high, take a multiple of their height in 240ths of a line
// that reads back as the nearest whole percent: a reader that keeps whole percents would set
// 275/240 (114.58 %) at 114 % and so lift every line after the first.
TEST(FormatParagraph, EvenPitchGivesMultipleSpacingInWholePercents) {
  struct Case {
    int count;
    float pitch;
    long twoForty;
  } cases[] = {{4, 18, 360}, {6, 13.75f, 276}};
  for (const Case& c : cases) {
    std::vector<CTextLine*> lines;
    for (int i = 0; i < c.count; ++i)
      lines.push_back(MakeLine({MakeWord("line", 72, 100 + c.pitch * static_cast<float>(i))}));
    Formatted f = Format(lines, 80, 200);
    ASSERT_EQ(f.paragraph->lineRule, nsPDFData::kLineRuleMultiple) << c.pitch;
    const float twoForty = f.paragraph->lineSpacing / 12 * 240;
    EXPECT_NEAR(twoForty, static_cast<float>(c.twoForty), 1e-3) << c.pitch;
    EXPECT_EQ(c.twoForty * 100 / 240, std::lround(c.pitch / 12 * 100)) << c.pitch;
  }
}

// A left-aligned paragraph's right edge (the column's right is 500): a little room past its
// widest line, since a reader rounds each run's width and sets a line slightly wider than
// measured, but short of where a line's blank and the next line's first word would end, or
// that word would come up. Words are 5 per character wide, blanks 2.5.
TEST(FormatParagraph, RightEdgeLeavesRoomPastTheWidestLineButNotForTheNextWord) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::pair<const char*, float>>> lines;  // words and their x
    float edge;
  } cases[] = {
      // The last line is widest (148), the next word far off: 1.5 past it.
      {"last line widest",
       {{{"aaaa", 72}, {"bbbb", 95}}, {{"cccccccc", 72}, {"dddd", 115}, {"ee", 138}}},
       149.5f},
      // The first line's text ends at 138, its blank at 140.5; the second line ends at 82, and
      // the third line's first word would end at 82 + 2.5 + 55 = 139.5: the edge lies midway
      // between 138 and 139.5, moved 0.3 right.
      {"next word near",
       {{{"aaaa", 72}, {"bbbb", 95}, {"cccc", 118}}, {{"dd", 72}}, {{"eeeeeeeeeee", 72}}},
       139.05f},
  };
  for (const Case& c : cases) {
    std::vector<CTextLine*> lines;
    float y = 100;
    for (const auto& words : c.lines) {
      std::vector<nsPDFData::CTextWord*> made;
      for (const auto& [text, x] : words) made.push_back(MakeWord(text, x, y));
      lines.push_back(MakeLine(made));
      y += 14;
    }
    Formatted f = Format(lines, 80, 200);
    EXPECT_NEAR(f.box.rightEdge, c.edge, 1e-3) << c.name;
    EXPECT_NEAR(f.paragraph->rightIndent, 500 - c.edge, 1e-3) << c.name;
  }
}

TEST(FormatParagraph, HangingIndent) {
  Formatted f = Format(
      {MakeLine({MakeWord("First", 72, 100)}), MakeLine({MakeWord("second", 92, 114)})}, 80, 200);
  EXPECT_FLOAT_EQ(f.paragraph->firstLineIndent, -20);
  EXPECT_FLOAT_EQ(f.paragraph->leftIndent, 92);
}

TEST(FormatParagraph, ARightToLeftLastLineEndingShortOnTheLeftHangsNothing) {
  // Hebrew lines start on the right: the short last line right of the first tells of no indent
  // on the left, where the paragraph's full line reaches.
  Formatted f = Format({MakeLine({MakeWord("אבגדהוזח", 72, 100), MakeWord("טיכל", 120, 100)}),
                        MakeLine({MakeWord("מנסע", 124, 114)})},
                       80, 200);
  EXPECT_FLOAT_EQ(f.paragraph->leftIndent, 72);
}

TEST(FormatParagraph, TableIsExactAtItsOwnHeightAndCellsAreLaidOut) {
  PageBuilder b;
  auto* table = MakeTable(Rect(72, 100, 200, 40), 1, 2);
  SetCellLine(table, 1, 1, MakeLine(b.Words("cell text", 80, 105)));
  ParagraphBox box;
  CTextLine* paragraph = FormatTableParagraph(table, box);
  EXPECT_EQ(paragraph->lineRule, nsPDFData::kLineRuleExact);
  EXPECT_FLOAT_EQ(paragraph->lineSpacing, 40);
  EXPECT_FLOAT_EQ(box.bottom, 140);
  auto* content = nsPDFData::AsLine(table->cells[0]->content.get());
  EXPECT_FLOAT_EQ(content->frameRect.x, 72);
  EXPECT_FLOAT_EQ(content->frameRect.width, 100);
  // The 5 pt from the cell's top to its text became a spacer before the cell's paragraph.
  EXPECT_EQ(DumpNode(content, {.layout = true}).substr(0, 15), "P\n S sb=0.00 li");
  ASSERT_EQ(content->children.size(), 2u);
  EXPECT_FLOAT_EQ(nsPDFData::AsLine(content->children.front())->lineSpacing, 5);
}

TEST(FormatParagraph, CellParagraphsTakeTheAlignmentOfTheirLines) {
  // Three cells 100 wide; the left one's text keeps a margin of 3 from its side.
  auto* table = MakeTable(Rect(72, 100, 300, 40), 1, 3);
  SetCellLine(table, 1, 1, MakeLine({MakeWord("left", 75, 105, 0, {10}, 30)}));
  SetCellLine(table, 1, 2, MakeLine({MakeWord("mid", 207, 105, 1, {10}, 30)}));    // centred
  SetCellLine(table, 1, 3, MakeLine({MakeWord("right", 329, 105, 2, {10}, 40)}));  // to 369
  ParagraphBox box;
  FormatTableParagraph(table, box);
  const nsPDFData::ParagraphAlignment expected[] = {nsPDFData::kAlignLeft, nsPDFData::kAlignCenter,
                                                    nsPDFData::kAlignRight};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* content = nsPDFData::AsLine(table->cells[i]->content.get());
    ASSERT_NE(content, nullptr);
    auto* text = nsPDFData::AsLine(content->children.back());
    EXPECT_EQ(text->alignment, expected[i]);
    if (i > 0) {
      // Aligned between the cell's sides less the margin, not placed by an indent.
      EXPECT_FLOAT_EQ(text->leftIndent, 3);
      EXPECT_FLOAT_EQ(text->rightIndent, 3);
      EXPECT_FLOAT_EQ(text->firstLineIndent, 0);
    }
  }
}

TEST(FormatParagraph, WordCellTextStandsWhereTheReaderSetsItFromTheCellsBoundaries) {
  // Two cells 100 wide, ruled with a 2-pt left border on the first cell and 1-pt right borders.
  // A word processor sets a cell's text from the boundary half the leading border right of the
  // drawn one (73, 173), whatever the cell's own border, and ends it half the cell's right
  // border short of the drawn boundary (271.5): the left text keeps its place from there, and
  // the right-aligned text ends where the page has it, not a margin short of the cell's side.
  auto* table = MakeTable(Rect(72, 100, 200, 40), 1, 2);
  for (const auto& cell : table->cells) {
    cell->borders.colors[kSideLeft].alpha = cell->borders.colors[kSideRight].alpha = 255;
    cell->borders.widths[kSideLeft] = cell->firstCol == 1 ? 2 : 1;
    cell->borders.widths[kSideRight] = 1;
  }
  SetCellLine(table, 1, 1, MakeLine({MakeWord("left", 76, 105, 0, {10}, 30)}));
  SetCellLine(table, 1, 2, MakeLine({MakeWord("right", 228, 105, 1, {10}, 40)}));  // to 268
  ParagraphBox box;
  FormatTableParagraph(table, box);
  auto* left =
      nsPDFData::AsLine(nsPDFData::AsLine(table->cells[0]->content.get())->children.back());
  auto* right =
      nsPDFData::AsLine(nsPDFData::AsLine(table->cells[1]->content.get())->children.back());
  ASSERT_EQ(left->alignment, nsPDFData::kAlignLeft);
  EXPECT_FLOAT_EQ(left->leftIndent + left->firstLineIndent, 3);
  ASSERT_EQ(right->alignment, nsPDFData::kAlignRight);
  EXPECT_FLOAT_EQ(right->rightIndent, 3.5f);
}

TEST(FormatParagraph, WordCellTextFittingShortOfHalfTheRightBorderKeepsItsWidth) {
  // One cell ruled with 1-pt borders; its figure, in the document's face, painted a tenth of a
  // point narrower than measured, ends 1.2 pt short of the drawn right boundary. A word processor
  // ends cell text half the right border short of that boundary, so the figure has 0.7 pt to
  // spare there and keeps its natural width rather than being condensed.
  const float width = FakeWidth("30004.32", 10);
  auto* table = MakeTable(Rect(72, 100, 4 + width - 0.1f + 1.2f, 20), 1, 1);
  for (const auto& cell : table->cells) {
    for (int side : {kSideLeft, kSideRight}) {
      cell->borders.colors[side].alpha = 255;
      cell->borders.widths[side] = 1;
    }
  }
  nsPDFData::CTextWord* figure = MakeWord("30004.32", 76, 105, 0, {10}, width - 0.1f);
  figure->format.faceOrigin = FaceOrigin::kDocument;
  SetCellLine(table, 1, 1, MakeLine({figure}));
  ParagraphBox box;
  FormatTableParagraph(table, box);
  auto* paragraph =
      nsPDFData::AsLine(nsPDFData::AsLine(table->cells[0]->content.get())->children.back());
  for (const nsPDFData::CTextWord* w : WordsOf(paragraph->children.front())) {
    EXPECT_EQ(w->charSpacing, 0);
    EXPECT_EQ(w->scalePercent, 100);
  }
}

TEST(FormatParagraph, TightLinesMoveApartIntoTheSpaceAboveFirst) {
  // Two 12-pt-measured lines boxed 8 tall and 9 apart: they need 2 x 12 x 1.15 / 1.2 ... more room.
  CTextLine* a = MakeLine({MakeWord("one", 72, 100, 0, {10}, -1, 8)});
  CTextLine* c = MakeLine({MakeWord("two", 72, 109, 1, {10}, -1, 8)});
  Formatted f = Format({a, c}, 60, 200);
  EXPECT_LT(a->rect.y, 100);  // grew upwards by half the need
  float need = 24 * std::max(1.15f * 10 / 12, 0.7f) - 17;
  EXPECT_NEAR(a->rect.y, 100 - need / 2, 1e-3);
  EXPECT_NEAR(c->rect.y + c->rect.height, 117 + need / 2, 1e-3);
  EXPECT_EQ(f.paragraph->lineRule, nsPDFData::kLineRuleMultiple);
}

TEST(FormatParagraph, CjkLinesTakeTheirPitchExactly) {
  // Lines of one CJK character 12 pt apart, as a vertical column gives them: spacing by a
  // multiple of the face's height would grow with a reader's taller stand-in face.
  std::vector<CTextLine*> lines;
  for (int i = 0; i < 5; ++i)
    lines.push_back(MakeLine({MakeWord("\xE5\x90\xBE", 72, 100 + 12.0f * static_cast<float>(i))}));
  Formatted f = Format(lines, 80, 200);
  EXPECT_EQ(f.paragraph->lineRule, nsPDFData::kLineRuleExact);
  EXPECT_NEAR(f.box.bottom - f.paragraph->children.front()->rect.y, 5 * f.paragraph->lineSpacing,
              1e-3);
  EXPECT_LE(f.box.bottom, 200);

  Formatted one = Format({MakeLine({MakeWord("\xE5\x90\xBE", 72, 100)})}, 90, 130);
  EXPECT_EQ(one.paragraph->lineRule, nsPDFData::kLineRuleExact);
  // Latin lines keep their multiple of the measured height.
  Formatted latin = Format({MakeLine({MakeWord("Title", 72, 100, 0, {10}, -1, 12.05f)})}, 90, 130);
  EXPECT_EQ(latin.paragraph->lineRule, nsPDFData::kLineRuleSingle);
}

TEST(FormatParagraph, TableReachingPastThePageFootGivesItUpFromItsLastRow) {
  struct Case {
    float top, height, lastRowBottom;
  } cases[] = {{700, 92, 791}, {700, 80, 780}, {760, 40, 791}};
  for (const Case& c : cases) {
    auto* table = MakeTable(Rect(72, c.top, 200, c.height), 2, 1);
    table->ruleWidth = 0;
    auto column = std::make_unique<CTextLine>(nsPDFData::kTextParagraph);
    auto* paragraph = MakeContainer(nsPDFData::kTextFormattedParagraph, {table});
    column->children.push_back(paragraph);
    ParagraphBox box;
    MismatchFonts fonts;
    SpacerBudget budget(KitArena());
    FormatParagraph(paragraph, column->children, column->children.begin(), 0, 90, 500, 800, box,
                    792, fonts, FlowTarget::kWord, FakeMeasure, budget);
    EXPECT_FLOAT_EQ(table->rowBounds.back(), c.lastRowBottom) << c.top << " " << c.height;
    EXPECT_FLOAT_EQ(paragraph->lineSpacing, c.lastRowBottom - c.top) << c.top;
    EXPECT_LE(box.bottom, 791) << c.top;
  }
}

// Calibri's stand-in is boxed by a PDF viewer from 0.75 of its size above the baseline to 0.25
// below, but a reader sets a line 1.2207 of its size tall with the baseline 0.971 of it below
// the line's top. The first box rises by that difference, so the reader's baseline falls on the
// PDF's, and lines a measured height apart keep single spacing, however few they are.
TEST(FormatParagraph, CalibriLinesSitOnTheirBaselines) {
  constexpr float kBoxAscent = 0.75f;
  constexpr float kReaderAscent = (1536.0f + 452) / 2048;  // the box's ascent under the line gap
  constexpr float kReaderHeight = 2500.0f / 2048;
  const struct {
    float size;
    int count;
    bool bold;
  } cases[] = {{14, 1, true}, {11, 2, false}, {11, 3, false}, {10, 6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " pt, " << c.count << " lines");
    const WordStyle style{c.size, "Calibri", c.bold};
    const float pitch = kReaderHeight * c.size;
    std::vector<CTextLine*> lines;
    for (int i = 0; i < c.count; ++i) {
      lines.push_back(MakeLine(
          {MakeWord("Calibri", 72, 100 + pitch * static_cast<float>(i), i, style, -1, c.size)}));
    }
    const float baseline = 100 + kBoxAscent * c.size;
    Formatted f = Format(lines, 80, 100 + pitch * static_cast<float>(c.count) + 12,
                         FlowTarget::kWord, MeasureTextFor(LineHeightRule::kFontMetrics));
    EXPECT_NEAR(lines.front()->rect.y + kReaderAscent * c.size, baseline, 0.05f);
    if (f.paragraph->lineRule == nsPDFData::kLineRuleMultiple)
      EXPECT_NEAR(f.paragraph->lineSpacing, 12, 1e-4);
    else
      EXPECT_EQ(f.paragraph->lineRule, nsPDFData::kLineRuleSingle);
    EXPECT_NEAR(f.box.bottom - lines.front()->rect.y, pitch * static_cast<float>(c.count), 0.2f);
  }
}

// A paragraph whose lines were printed on a tenth-of-a-point grid, every other one a twip low,
// is set where its lines were set: it ends where the same lines printed exactly end.
TEST(FormatParagraph, LinesPrintedOnAGridEndWhereTheyWereSet) {
  constexpr float kPitch = 13.45f;  // Carlito 11 pt, 269 twips
  const float printedLow[] = {0.05f, 0, 0.05f};
  float bottoms[2] = {0, 0};
  for (int printed = 0; printed < 2; ++printed) {
    std::vector<CTextLine*> lines;
    for (int i = 0; i < 3; ++i) {
      const float top = 100 + kPitch * static_cast<float>(i) + (printed ? printedLow[i] : 0);
      lines.push_back(MakeLine({MakeWord("words", 72, top, i, {11, "Calibri"}, -1, 11)}));
    }
    bottoms[printed] =
        Format(lines, 80, 160, FlowTarget::kWord, MeasureTextFor(LineHeightRule::kFontMetrics))
            .box.bottom;
  }
  EXPECT_NEAR(bottoms[1], bottoms[0], 1e-3);
}

// Lines further apart than the face's pitch take a multiple spacing. The reader keeps its whole
// percent and sets each line in whole twips, cut down: Cambria 11 pt at 147 % is 253 twips x 1.47
// = 371.91, set 371. The paragraph ends there, not at the unrounded 2 x 18.6055.
TEST(FormatParagraph, MultipleSpacedParagraphEndsWhereTheReaderCutsItsLines) {
  constexpr float kPitch = 18.6f;  // 147 % of Cambria's 12.65 at 11 pt
  std::vector<CTextLine*> lines;
  for (int i = 0; i < 2; ++i) {
    lines.push_back(MakeLine({MakeWord("words", 72, 100 + kPitch * static_cast<float>(i), i,
                                       {11, "Cambria"}, -1, 12.65f)}));
  }
  Formatted f =
      Format(lines, 80, 160, FlowTarget::kWord, MeasureTextFor(LineHeightRule::kFontMetrics));
  ASSERT_EQ(f.paragraph->lineRule, nsPDFData::kLineRuleMultiple);
  EXPECT_NEAR(f.box.bottom - lines.front()->rect.y, 2 * 18.55f, 1e-3);
}

// Times New Roman's stand-in is boxed by a PDF viewer by its horizontal header, 0.891 of its
// size above the baseline and 0.216 below; a reader adds the header's line gap (87 of 2048) above
// the text. A heading of one line and a paragraph of two keep the PDF's baseline.
TEST(FormatParagraph, TimesLinesSitOnTheirBaselines) {
  constexpr float kBoxAscent = 1825.0f / 2048;
  constexpr float kBoxHeight = (1825.0f + 443) / 2048;
  constexpr float kReaderAscent = (1825.0f + 87) / 2048;
  constexpr float kReaderHeight = (1825.0f + 443 + 87) / 2048;
  const struct {
    float size;
    int count;
    bool bold;
  } cases[] = {{14, 1, true}, {11, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " pt, " << c.count << " lines");
    const WordStyle style{c.size, "Times New Roman", c.bold};
    const float pitch = kReaderHeight * c.size;
    std::vector<CTextLine*> lines;
    for (int i = 0; i < c.count; ++i) {
      lines.push_back(MakeLine({MakeWord("Times", 72, 100 + pitch * static_cast<float>(i), i, style,
                                         -1, kBoxHeight * c.size)}));
    }
    Formatted f = Format(lines, 80, 100 + pitch * static_cast<float>(c.count) + 12,
                         FlowTarget::kWord, MeasureTextFor(LineHeightRule::kFontMetrics));
    EXPECT_NEAR(lines.front()->rect.y + kReaderAscent * c.size, 100 + kBoxAscent * c.size, 0.05f);
  }
}

// Lines a reader set at its pitch in whole twips (Carlito 11 pt: 13.45, not the 13.428 its
// metrics give) stay single spaced, and the paragraph ends where the reader ends it, so the gap
// to the next paragraph is the page's own and no error gathers down the column.
TEST(FormatParagraph, ParagraphEndsWhereTheReaderEndsItsWholeTwipLines) {
  const struct {
    const char* face;
    float pitch;
    float box;  // the glyph box a PDF gives its words: the face's own ascent and descent
  } cases[] = {
      {"Calibri", 13.45f, 11}, {"Cambria", 12.65f, 12.65f}, {"DejaVu Serif", 12.8f, 12.8f}};
  constexpr int kLines = 8;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    std::vector<CTextLine*> lines;
    for (int i = 0; i < kLines; ++i) {
      lines.push_back(MakeLine({MakeWord("words", 72, 100 + c.pitch * static_cast<float>(i), i,
                                         {11, c.face}, -1, c.box)}));
    }
    Formatted f = Format(lines, 80, 100 + c.pitch * kLines + 20, FlowTarget::kWord,
                         MeasureTextFor(LineHeightRule::kFontMetrics));
    if (f.paragraph->lineRule == nsPDFData::kLineRuleMultiple)
      EXPECT_NEAR(f.paragraph->lineSpacing, 12, 1e-4);  // 100 %
    else
      EXPECT_EQ(f.paragraph->lineRule, nsPDFData::kLineRuleSingle);
    EXPECT_NEAR(f.box.bottom - lines.front()->rect.y, c.pitch * kLines, 0.01f);
  }
}

// Space before and spacers are written in whole twips: the reader sets the paragraph up to half
// a twip higher or lower than the gap says. Its bottom moves with it, so the next gap, measured
// from that bottom, takes the difference back, and no error gathers down the column.
TEST(FormatParagraph, GapRoundedToATwipMovesTheParagraphsBottom) {
  const struct {
    const char* name;
    int lines;
    float gap;
    float raised;  // how much higher the paragraph is set than the gap says
  } cases[] = {{"one line, space before", 1, 3.32f, 0.02f},
               {"two lines, space before", 2, 3.33f, -0.02f},
               {"two lines, a spacer", 2, 25.32f, 0.02f},
               {"two lines, a taller spacer", 2, 25.34f, -0.01f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float bottoms[2] = {0, 0};
    for (bool afterAnother : {false, true}) {
      std::vector<CTextLine*> lines;
      for (int i = 0; i < c.lines; ++i)
        lines.push_back(MakeLine({MakeWord("line", 72, 100 + 12 * static_cast<float>(i), i)}));
      Formatted f = Format(lines, 100 - c.gap, 150, FlowTarget::kWord, FakeMeasure, afterAnother);
      bottoms[afterAnother ? 1 : 0] = f.box.bottom;
    }
    EXPECT_NEAR(bottoms[0] - bottoms[1], c.raised, 1e-3);
  }
}
