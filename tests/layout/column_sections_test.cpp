/*
 * Checks how bands of paragraphs are grouped into sections of columns, and when neighbouring bands
 * must stay apart. Some tests lay down raw lines and run the Word flow over them; others build
 * bands by hand with Band and Column and call a single step. The input is the position and item
 * number of the words, the latter giving content order. Results are mostly read from a dump, where
 * B is a block, P a column's paragraph, L a line and T a table.
 */
#include <gtest/gtest.h>

#include "layout/flow/column_sections.h"
#include "layout/flow/flow_drivers.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// A paragraph of `count` lines at x, 14 pt apart from y, item numbers from `item`.
CTextLine* Column(float x, float y, int count, int item, const std::string& prefix) {
  auto* paragraph = KitArena().Make<CTextLine>(nsPDFData::kTextParagraph);
  for (int i = 0; i < count; ++i) {
    // The item number goes into the word's text as well as its content order, so a dump shows
    // where a line ended up: Column(72, 200, 2, 5, "c") gives c5 at y 200 and c6 at y 214.
    paragraph->children.push_back(MakeLine(
        {MakeWord(prefix + std::to_string(item), x, y + 14.0f * static_cast<float>(i), item)}));
    ++item;
  }
  // The bounds start from the first line's box, so `count` must be at least 1: front() on an empty
  // list is undefined.
  paragraph->rect = paragraph->children.front()->rect;
  RecomputeBounds(paragraph);
  return paragraph;
}

CTextLine* Band(std::initializer_list<CTextBase*> paragraphs) {
  auto* block = MakeContainer(nsPDFData::kTextBlock, paragraphs);
  return block;
}

}  // namespace

// Both columns have rows at the same heights, 100 to 142, but the items run 0 to 3 down the left
// and 4 to 7 down the right. The lines must follow that order, not pair up as left0 with right0.
TEST(BuildColumnSections, TwoColumnPagePaintedColumnByColumnIsOneSection) {
  PageBuilder b;
  for (int i = 0; i < 4; ++i)
    b.RawLine("left" + std::to_string(i), 72, 100 + 14.0f * static_cast<float>(i),
              {.firstItem = i});
  for (int i = 0; i < 4; ++i)
    b.RawLine("right" + std::to_string(i), 320, 100 + 14.0f * static_cast<float>(i),
              {.firstItem = 4 + i});
  BuildWordFlow(b.page());
  EXPECT_EQ(DumpPage(b.page()),
            "B\n P\n  L left0\n  L left1\n  L left2\n  L left3\n"
            " P\n  L right0\n  L right1\n  L right2\n  L right3\n");
}

TEST(BuildColumnSections, OneColumnPageIsOneSectionWithOneParagraph) {
  PageBuilder b;
  for (int i = 0; i < 3; ++i)
    b.RawLine("line " + std::to_string(i), 72, 100 + 14.0f * static_cast<float>(i));
  BuildWordFlow(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L line 0\n  L line 1\n  L line 2\n");
}

// The right column ends with item 10 and the lower band, also at x 320, starts with item 11. It
// therefore extends that column to 5 + 5 = 10 lines, while the left one keeps its 5.
TEST(BuildColumnSections, ColumnContinuingInContentOrderJoinsTheRun) {
  PageBuilder b;
  b.page()->blocks.push_back(Band({Column(72, 100, 5, 1, "a"), Column(320, 100, 5, 6, "b")}));
  b.page()->blocks.push_back(Band({Column(320, 200, 5, 11, "c")}));
  BuildColumnSections(b.page());
  ASSERT_EQ(b.page()->blocks.size(), 1u);
  auto* section = nsPDFData::AsLine(b.page()->blocks.front());
  ASSERT_EQ(section->children.size(), 2u);
  EXPECT_EQ(nsPDFData::AsLine(section->children.front())->children.size(), 5u);
  EXPECT_EQ(nsPDFData::AsLine(section->children.back())->children.size(), 10u);
}

// Here the lower left column starts with item 11, after the upper right one's item 10, not after
// the upper left one's item 5. Joining the bands by column would put items 11 to 15 before 6 to
// 10.
TEST(BuildColumnSections, BandsPaintedLeftThenRightEachDoNotJoin) {
  PageBuilder b;
  b.page()->blocks.push_back(Band({Column(72, 100, 5, 1, "a"), Column(320, 100, 5, 6, "b")}));
  b.page()->blocks.push_back(Band({Column(72, 200, 5, 11, "c"), Column(320, 200, 5, 16, "d")}));
  BuildColumnSections(b.page());
  EXPECT_EQ(b.page()->blocks.size(), 2u);
}

// The table covers y 140 to 200, between the lines at 114 and 220, and has to come out as a block
// of its own with the text on either side in separate blocks.
TEST(BuildColumnSections, TableBandBreaksTheRuns) {
  PageBuilder b;
  b.RawLine("above one", 72, 100);
  b.RawLine("above two", 72, 114);
  b.TableArea(Rect(72, 140, 300, 60));
  b.RawLine("below one", 72, 220);
  b.RawLine("below two", 72, 234);
  BuildWordFlow(b.page());
  EXPECT_EQ(DumpPage(b.page()),
            "B\n P\n  L above one\n  L above two\n"
            "B\n P\n  T 2x2\n"
            "B\n P\n  L below one\n  L below two\n");
}

// Three one-line columns at the same height are pieces of one row, so their words end up in a
// single line, from left to right.
TEST(BuildColumnSections, HeadingInFragmentsBecomesOneLine) {
  PageBuilder b;
  b.page()->blocks.push_back(
      Band({Column(72, 100, 1, 1, "x"), Column(150, 100, 1, 2, "y"), Column(250, 100, 1, 3, "z")}));
  BuildColumnSections(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L x1 y2 z3\n");
}

TEST(BuildColumnSections, ThreeColumnsUnderTwoFormNoSection) {
  PageBuilder b;
  b.page()->blocks.push_back(Band({Column(72, 100, 2, 1, "a"), Column(320, 100, 2, 3, "b")}));
  b.page()->blocks.push_back(
      Band({Column(72, 200, 2, 5, "c"), Column(250, 200, 2, 7, "d"), Column(420, 200, 2, 9, "e")}));
  BuildColumnSections(b.page());
  EXPECT_EQ(b.page()->blocks.size(), 2u);
}

// A two-character word is 10 wide here, so the first paragraph ends at 82 and the second starts at
// 82.5. After the merge, lines at the same height become one, as a1 with b3.
TEST(ComputeGutters, NearlyTouchingParagraphsMergeFirst) {
  CTextLine* block = Band({Column(72, 100, 2, 1, "a"), Column(72 + 10 + 0.5f, 100, 2, 3, "b")});
  ComputeGutters(block, 612);
  EXPECT_EQ(DumpNode(block), "B\n P\n  L a1 b3\n  L a2 b4\n");
  // One column is left, with a gutter on each side. The first runs from -10 to -10 + 82 = 72, the
  // column's left edge.
  ASSERT_EQ(block->gutters.size(), 2u);
  EXPECT_FLOAT_EQ(block->gutters[0].x, -10);
  EXPECT_FLOAT_EQ(block->gutters[0].width, 82);
}

// The target has no lines whose position could guide the merge; both lines must still arrive, and
// the source must be left empty.
TEST(MergeColumnInto, EmptyTargetTakesTheLinesInsteadOfLosingThem) {
  CTextLine* src = Column(72, 100, 2, 1, "a");
  CTextLine dst(nsPDFData::kTextParagraph);
  MergeColumnInto(src, &dst);
  EXPECT_EQ(dst.children.size(), 2u);
  EXPECT_TRUE(src->children.empty());
}

TEST(BuildColumnSections, SingleColumnRunClosesBeforeATwoColumnBand) {
  PageBuilder b;
  // Full-width lines over both columns.
  for (int i = 0; i < 2; ++i) {
    // The width of 470 takes the word from 72 to 542, across the place where the second column
    // starts at 320.
    auto* line = MakeLine(
        {MakeWord(i == 0 ? "a1" : "b2", 72, 100 + 14.0f * static_cast<float>(i), i + 1, {}, 470)});
    b.page()->blocks.push_back(Band({MakeContainer(nsPDFData::kTextParagraph, {line})}));
  }
  b.page()->blocks.push_back(Band({Column(72, 200, 3, 3, "c"), Column(320, 200, 3, 6, "d")}));
  BuildColumnSections(b.page());
  ASSERT_EQ(b.page()->blocks.size(), 2u);
  EXPECT_EQ(DumpNode(b.page()->blocks.front()), "B\n P\n  L a1\n  L b2\n");
}

TEST(BuildColumnSections, AColumnStartingAboveTheOthersBelowAGapIsTheColumnsHead) {
  // A report's title over both columns; below a gap the right column goes on a line higher than
  // the left, which opens a section: that line heads the right column, not the title's band.
  PageBuilder b;
  auto* title = MakeLine({MakeWord("t", 72, 100, 1, {}, 470)});
  b.page()->blocks.push_back(Band({MakeContainer(nsPDFData::kTextParagraph, {title})}));
  // Item 5 falls between the left column's 2 to 4 and the right column's 6 to 8, and y 186 is one
  // 14-point step above the columns' top at 200, but 86 below the title.
  b.page()->blocks.push_back(Band({Column(320, 186, 1, 5, "h")}));
  b.page()->blocks.push_back(Band({Column(72, 200, 3, 2, "c"), Column(320, 200, 3, 6, "d")}));
  BuildColumnSections(b.page());
  ASSERT_EQ(b.page()->blocks.size(), 2u);
  EXPECT_EQ(DumpNode(b.page()->blocks.front()), "B\n P\n  L t\n");
  EXPECT_EQ(DumpNode(b.page()->blocks.back()),
            "B\n P\n  L c2\n  L c3\n  L c4\n P\n  L h5\n  L d6\n  L d7\n  L d8\n");

  // A paragraph's last line right below it, over a band of columns, stays the paragraph's.
  PageBuilder tight;
  auto* full = MakeLine({MakeWord("a", 72, 100, 1, {}, 470)});
  auto* end = MakeLine({MakeWord("e", 72, 114, 2)});
  tight.page()->blocks.push_back(Band({MakeContainer(nsPDFData::kTextParagraph, {full})}));
  tight.page()->blocks.push_back(Band({MakeContainer(nsPDFData::kTextParagraph, {end})}));
  // The steps from 100 to 114 and on to 128 are equal, so no gap separates the short line from the
  // paragraph above it.
  tight.page()->blocks.push_back(Band({Column(72, 128, 2, 3, "c"), Column(320, 128, 2, 5, "d")}));
  BuildColumnSections(tight.page());
  ASSERT_EQ(tight.page()->blocks.size(), 2u);
  EXPECT_EQ(DumpNode(tight.page()->blocks.front()), "B\n P\n  L a\n  L e\n");
}

TEST(BuildSection, ParagraphFittingNoColumnGoesToTheNearestInsteadOfBeingLost) {
  PageBuilder b;
  b.page()->blocks.push_back(Band({Column(72, 100, 2, 1, "a"), Column(320, 100, 2, 3, "b")}));
  // Starts left of the first column's left bound (-10 .. 72 has its middle at 31).
  b.page()->blocks.push_back(Band({Column(20, 200, 2, 5, "c")}));
  // The run holds iterators to both blocks, since BuildSection takes the blocks to combine in that
  // form.
  std::vector<nsPDFData::NodeList::iterator> run;
  for (auto it = b.page()->blocks.begin(); it != b.page()->blocks.end(); ++it) run.push_back(it);
  // These gutters leave columns at 72 to 200 and 320 to 500. The stray paragraph at x 20 lies left
  // of the bound at 31, so c5 and c6 must follow a2 in the first column.
  GutterList gutters = {Rect(-10, 0, 82, 0), Rect(200, 0, 120, 0), Rect(500, 0, 212, 0)};
  BuildSection(b.page(), run, gutters);
  ASSERT_EQ(b.page()->blocks.size(), 1u);
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L a1\n  L a2\n  L c5\n  L c6\n P\n  L b3\n  L b4\n");
}
