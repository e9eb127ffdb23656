#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layout/kit/layout_kit.h"
#include "layout/tables/area_edits.h"
#include "layout/tables/rule_frames.h"
#include "support/area_fixture.h"
#include "support/table_spans.h"

using namespace kit;

namespace {

// A 3 x 3 table area, 300 x 150 points at (100, 100): rows 50 high, columns 100 wide, every
// boundary drawn across the whole table.
std::unique_ptr<CPageArea> Grid3x3() {
  return RuledArea(1, Rect(100, 100, 300, 150), {100, 150, 200, 250}, {100, 200, 300, 400});
}

AreaCellSelection Drag(CPageArea& a, float x1, float y1, float x2, float y2) {
  AreaCellSelection s;
  s.area = &a;
  s.startX = x1;
  s.startY = y1;
  s.endX = x2;
  s.endY = y2;
  SelectAreaCells(a, s);
  return s;
}

}  // namespace

TEST(AreaEdits, AddedRulesKeepTheirListsSortedAndMakeBoundaries) {
  auto a = Grid3x3();
  AddAreaRuleLine(*a, 100, 120, 300, 1);  // wider than 2: horizontal
  AddAreaRuleLine(*a, 250, 100, 1.5f, 150);
  ASSERT_EQ(a->hRules.size(), 5u);
  ASSERT_EQ(a->vRules.size(), 5u);
  EXPECT_TRUE(std::is_sorted(a->hRules.begin(), a->hRules.end(), LessByRuleTop));
  EXPECT_TRUE(std::is_sorted(a->vRules.begin(), a->vRules.end(), LessByRuleLeft));
  RebuildAreaTable(*a);
  ASSERT_TRUE(a->table);
  EXPECT_EQ(a->table->rowBounds.size(), 5u);
  EXPECT_EQ(a->table->colBounds.size(), 5u);
}

TEST(AreaEdits, FindsInnerBoundariesWithinTheTolerance) {
  auto a = Grid3x3();
  struct Case {
    float x, y;
    int row;
  };
  const Case cases[] = {
      {150, 153, 1},                   // 3 points off: found
      {150, 154, -1},                  // 4 points off: not
      {150, 200, 2},  {150, 100, -1},  // the outer boundary is not inner
      {99, 150, -1},                   // beside the table
  };
  for (const Case& c : cases) EXPECT_EQ(FindAreaRowLine(*a, c.x, c.y), c.row) << c.x << "," << c.y;
  EXPECT_EQ(FindAreaColumnLine(*a, 297, 120), 2);
  EXPECT_EQ(FindAreaColumnLine(*a, 297, 260), -1);
  CPageArea bare;
  EXPECT_EQ(FindAreaRowLine(bare, 150, 150), -1);
}

TEST(AreaEdits, RemovingABoundaryTakesOnlyItsRulesAndNeverAnOuterOne) {
  auto a = Grid3x3();
  AddAreaRuleLine(*a, 100, 154, 300, 1);  // exactly 4 points from boundary 1: stays
  RebuildAreaTable(*a);
  const int index = FindAreaRowLine(*a, 150, 150);
  ASSERT_EQ(index, 1);
  RemoveAreaRowLine(*a, index);
  EXPECT_EQ(a->hRules.size(), 4u);
  RemoveAreaRowLine(*a, 0);
  RemoveAreaRowLine(*a, 99);
  EXPECT_EQ(a->hRules.size(), 4u);
  EXPECT_NE(a->topRule, nullptr);
  RemoveAreaColumnLine(*a, 1);
  EXPECT_EQ(a->vRules.size(), 3u);
}

TEST(AreaEdits, MovingABoundaryMovesItsRulesAndOuterOnesMoveTheEdge) {
  auto a = Grid3x3();
  MoveAreaRowLine(*a, 1, 170);
  MoveAreaRowLine(*a, 3, 280);  // below the bottom: the table grows
  MoveAreaColumnLine(*a, 2, 330);
  RebuildAreaTable(*a);
  ASSERT_TRUE(a->table);
  EXPECT_EQ(a->table->rowBounds, (std::vector<float>{100, 170, 200, 280}));
  EXPECT_EQ(a->table->colBounds, (std::vector<float>{100, 200, 330, 400}));
}

TEST(AreaEdits, SelectionCoversBothCornersAndGrowsOverMergedCells) {
  auto a = Grid3x3();
  AreaCellSelection s = Drag(*a, 150, 120, 250, 130);  // from a cell into its right neighbour
  EXPECT_EQ(s.cells.size(), 2u);
  EXPECT_EQ(s.firstCol, 1);
  EXPECT_EQ(s.lastCol, 2);
  // Merge the middle column's two lower cells; a drag touching only the top one takes both.
  AreaCellSelection middle = Drag(*a, 250, 170, 250, 230);
  MergeAreaCells(*a, middle);
  RebuildAreaTable(*a);
  EXPECT_EQ(Spans(*a->table), "1-1x1-1 1-1x2-2 1-1x3-3 2-2x1-1 2-3x2-2 2-2x3-3 3-3x1-1 3-3x3-3 ");
  AreaCellSelection grown = Drag(*a, 150, 170, 250, 180);
  EXPECT_EQ(grown.lastRow, 3);
  EXPECT_EQ(grown.cells.size(), 3u);
  EXPECT_TRUE(grown.HasSpannedCell());
  // Past the last boundary there is no cell.
  AreaCellSelection outside = Drag(*a, 150, 120, 450, 120);
  EXPECT_EQ(outside.lastCol, -1);
  EXPECT_TRUE(outside.cells.empty());
}

TEST(AreaEdits, MergeCutsRulesAtTheRangeAndSplitJoinsThemAgain) {
  auto a = Grid3x3();
  AreaCellSelection s = Drag(*a, 150, 120, 250, 170);  // the 2 x 2 block at the top left
  MergeAreaCells(*a, s);
  // The inner row rule keeps its piece right of the range, the column rule its piece below.
  RebuildAreaTable(*a);
  EXPECT_EQ(Spans(*a->table), "1-2x1-2 1-1x3-3 2-2x3-3 3-3x1-1 3-3x2-2 3-3x3-3 ");
  AreaCellSelection merged = Drag(*a, 150, 120, 150, 120);
  ASSERT_EQ(merged.cells.size(), 1u);
  SplitAreaCells(*a, merged);
  RebuildAreaTable(*a);
  EXPECT_EQ(a->table->cells.size(), 9u);
  // The rule of row boundary 1 runs across the table again as one rule.
  int across = 0;
  for (const std::unique_ptr<DrawItem>& r : a->hRules)
    if (r->ruleRect.y == 150 && r->ruleRect.x == 100 && r->ruleRect.width == 300) ++across;
  EXPECT_EQ(across, 1);
}

TEST(AreaEdits, SplitLaysNewRulesWhereNoneReachTheBoundary) {
  auto a = std::make_unique<CPageArea>();
  a->rect = Rect(0, 0, 200, 100);
  AddAreaRuleLine(*a, 0, 0, 200, 1);
  AddAreaRuleLine(*a, 0, 100, 200, 1);
  AddAreaRuleLine(*a, 0, 0, 1, 100);
  AddAreaRuleLine(*a, 200, 0, 1, 100);
  AddAreaRuleLine(*a, 100, 0, 1, 40);   // a short column rule: two grid columns, one merged cell
  AddAreaRuleLine(*a, 120, 50, 80, 1);  // a short row rule on the right only
  RebuildAreaTable(*a);
  ASSERT_TRUE(a->table);
  AreaCellSelection all = Drag(*a, 10, 10, 190, 90);
  ASSERT_TRUE(all.HasSpannedCell());
  SplitAreaCells(*a, all);
  RebuildAreaTable(*a);
  EXPECT_EQ(a->table->cells.size(),
            (a->table->rowBounds.size() - 1) * (a->table->colBounds.size() - 1));
}

TEST(AreaEdits, StaleSelectionsChangeNothing) {
  auto a = Grid3x3();
  AreaCellSelection s;
  s.firstRow = 1;
  s.firstCol = 1;
  s.lastRow = 7;
  s.lastCol = 2;
  const std::size_t rules = a->hRules.size() + a->vRules.size();
  MergeAreaCells(*a, s);
  SplitAreaCells(*a, s);
  EXPECT_EQ(a->hRules.size() + a->vRules.size(), rules);
}
