/*
 * These tests drive CAreaTool through the mouse events a view would send and check what it does to
 * the page areas. FakeHost stands in for the view: it owns the areas the tool creates and records
 * the cursor, button states and prompts the tool reports, which the tests then read back. Drag and
 * Click produce the event sequences, so a test reads as a series of user gestures whose effects
 * build on each other. The hit-code test needs neither host nor tool and calls HitTestArea
 * directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "layout/tables/area_edits.h"
#include "preview/area_tool.h"
#include "support/area_tool_host.h"
#include "support/table_spans.h"

namespace {

// One page of 600 x 800 points shown at 100 % from the view's top left: a view pixel is a point.
class FakeHost : public StubAreaHost {
 public:
  int PageAtViewPoint(ViewPoint p) override {
    // The right and bottom borders are exclusive, so x = 600 is already off the page; 0 means no
    // page, and PageAreas answers it with null.
    return p.x >= 0 && p.y >= 0 && p.x < 600 && p.y < 800 ? 1 : 0;
  }
  int PageRotation(int) override { return rotation; }
  AreaList* PageAreas(int page) override { return page == 1 ? &areas : nullptr; }
  // The host takes ownership. The returned pointer stays good while the list grows, because the
  // list holds pointers to the areas, but it dies with its entry.
  CPageArea* AddPageArea(std::unique_ptr<CPageArea> area) override {
    areas.push_back(std::move(area));
    return areas.back().get();
  }
  void ShowModifyTips() override { ++tips; }
  void AskSwitchToBorderMethod() override { ++questions; }
  void SetCursor(AreaCursor c) override { cursor = c; }
  // Tests read this map with operator[], which yields false for a button never reported, so an
  // EXPECT_FALSE alone doesn't prove that the tool disabled it.
  void EnableButton(AreaButton b, bool on) override { enabled[b] = on; }
  bool AnyPageHasAreas() override { return !areas.empty(); }

  AreaList areas;
  int rotation = 0;
  int tips = 0;
  int questions = 0;
  AreaCursor cursor = AreaCursor::kArrow;
  std::map<AreaButton, bool> enabled;
};

// Sends a move through the midpoint before the one at the end: {100, 100} to {400, 300} passes
// {250, 200}.
void Drag(CAreaTool& tool, ViewPoint from, ViewPoint to) {
  tool.OnMouseHover(from);
  tool.OnLButtonDown(from);
  tool.OnMouseDrag({(from.x + to.x) / 2, (from.y + to.y) / 2});
  tool.OnMouseDrag(to);
  tool.OnLButtonUp(to);
}

void Click(CAreaTool& tool, ViewPoint at) {
  tool.OnMouseHover(at);
  tool.OnLButtonDown(at);
  tool.OnLButtonUp(at);
}

}  // namespace

TEST(AreaTool, DrawsATableAreaAndEditsItsGrid) {
  FakeHost host;
  CAreaTool tool(host);
  Drag(tool, {100, 100}, {400, 300});
  ASSERT_EQ(host.areas.size(), 1u);
  CPageArea* area = host.areas.front().get();
  EXPECT_EQ(area->kind, kAreaTable);
  EXPECT_FLOAT_EQ(area->rect.width, 300);
  EXPECT_EQ(host.analyses, 1);
  EXPECT_EQ(tool.CurrentArea(), area);
  EXPECT_TRUE(host.enabled[AreaButton::kDeleteGrid]);

  tool.SetMode(AreaToolMode::kAddRow);
  tool.OnMouseHover({200, 103});
  EXPECT_EQ(host.cursor, AreaCursor::kNo);  // 3 points below the top rule
  Click(tool, {200, 103});
  // Still just the top and bottom borders: the refused click added no rule.
  EXPECT_EQ(area->hRules.size(), 2u);
  tool.OnMouseHover({200, 150});
  EXPECT_EQ(host.cursor, AreaCursor::kHand);
  Click(tool, {200, 150});
  EXPECT_EQ(area->hRules.size(), 3u);
  EXPECT_EQ(host.tips, 1);
  tool.SetShowTips(false);
  tool.SetMode(AreaToolMode::kAddColumn);
  Click(tool, {250, 200});
  ASSERT_TRUE(area->table);
  // Each cell reads as its row range, then its column range, so "1-1x2-2" is row 1, column 2.
  EXPECT_EQ(Spans(*area->table), "1-1x1-1 1-1x2-2 2-2x1-1 2-2x2-2 ");
  EXPECT_EQ(host.tips, 1);

  // Grab the column boundary and move it 50 points right; a click on no area just before leaves
  // no rectangle behind to be drawn during the drag.
  tool.SetMode(AreaToolMode::kEditTable);
  Click(tool, {500, 500});
  // The boundary lies at x = 250; one point beside it still grabs it.
  tool.OnMouseHover({251, 200});
  EXPECT_EQ(host.cursor, AreaCursor::kSizeWE);
  tool.OnLButtonDown({251, 200});
  tool.OnMouseDrag({280, 200});
  RectF drawn;
  int drawnPage = 0;
  AreaKind drawnKind = kAreaTable;
  EXPECT_FALSE(tool.DrawingNewRect(drawn, drawnPage, drawnKind));
  // Starts as true so that the EXPECT_FALSE below proves the call wrote it.
  bool isRow = true;
  ViewPoint dragged;
  ASSERT_TRUE(tool.DraggedRule(isRow, dragged));
  EXPECT_FALSE(isRow);
  // No drag event reports 300, so the release point itself must count. The boundary lands on 300
  // exactly, not on 250 plus the 49 points travelled.
  tool.OnLButtonUp({300, 200});
  EXPECT_EQ(area->table->colBounds, (std::vector<float>{100, 300, 400}));

  // Select the left column's two cells, merge them, split them again.
  Drag(tool, {150, 120}, {350, 250});
  // With boundaries at x = 300 and y = 150 this drag touches all four cells; the next one stays
  // left of 300 and crosses only the row boundary, giving two.
  EXPECT_EQ(tool.Selection().cells.size(), 4u);
  Drag(tool, {150, 120}, {160, 250});
  EXPECT_EQ(tool.Selection().cells.size(), 2u);
  EXPECT_TRUE(host.enabled[AreaButton::kMergeCells]);
  tool.MergeSelectedCells();
  EXPECT_EQ(Spans(*area->table), "1-2x1-1 1-1x2-2 2-2x2-2 ");
  EXPECT_TRUE(tool.SelectionHasSpannedCell());
  EXPECT_FALSE(host.enabled[AreaButton::kMergeCells]);
  EXPECT_TRUE(host.enabled[AreaButton::kSplitCells]);
  tool.SplitSelectedCells();
  EXPECT_EQ(area->table->cells.size(), 4u);
  // Both halves of the split cell stay selected, which is why merging is on offer again.
  EXPECT_EQ(tool.Selection().cells.size(), 2u);
  EXPECT_TRUE(host.enabled[AreaButton::kMergeCells]);
  EXPECT_FALSE(host.enabled[AreaButton::kSplitCells]);

  // Remove the row boundary in mode 5.
  tool.SetMode(AreaToolMode::kRemoveLine);
  Click(tool, {150, 151});
  EXPECT_EQ(area->table->rowBounds.size(), 2u);
  EXPECT_EQ(host.analyses, 1);  // grid edits never re-analyse the page
}

TEST(AreaTool, SmallRectanglesAndClicksAddNothing) {
  FakeHost host;
  CAreaTool tool(host);
  Click(tool, {100, 100});
  Drag(tool, {100, 100}, {109, 300});  // 9 points wide
  EXPECT_TRUE(host.areas.empty());
  Drag(tool, {100, 100}, {110, 110});  // exactly 10 by 10
  EXPECT_EQ(host.areas.size(), 1u);
  // A picture area drawn in mode 2 is never analysed.
  tool.SetMode(AreaToolMode::kMarkImage);
  Drag(tool, {300, 300}, {200, 200});  // drawn backwards
  ASSERT_EQ(host.areas.size(), 2u);
  EXPECT_EQ(host.areas.back()->kind, kAreaImage);
  EXPECT_FLOAT_EQ(host.areas.back()->rect.x, 200);
  // The one analysis belongs to the 10 by 10 table area above.
  EXPECT_EQ(host.analyses, 1);
}

TEST(AreaTool, MovesPictureAreasResizesAndFlipsButNeverMovesTables) {
  FakeHost host;
  CAreaTool tool(host);
  tool.SetMode(AreaToolMode::kMarkImage);
  Drag(tool, {100, 100}, {200, 200});
  CPageArea* image = host.areas.back().get();
  Drag(tool, {150, 150}, {170, 140});
  EXPECT_FLOAT_EQ(image->rect.x, 120);
  EXPECT_FLOAT_EQ(image->rect.y, 90);
  // The bottom-right corner dragged past the top-left one flips the rectangle.
  Drag(tool, {220, 190}, {50, 40});
  // After the move the picture spans 120 to 220 across. Its left edge at 120 stays fixed while the
  // dragged corner goes to 50, so the width is 120 - 50 = 70.
  EXPECT_FLOAT_EQ(image->rect.x, 50);
  EXPECT_FLOAT_EQ(image->rect.width, 70);
  EXPECT_GE(image->rect.height, 0);

  tool.SetMode(AreaToolMode::kEditTable);
  Drag(tool, {300, 300}, {500, 500});
  CPageArea* table = host.areas.back().get();
  Drag(tool, {400, 400}, {450, 450});
  // Dragging inside a table area leaves it in place, unlike the picture above.
  EXPECT_FLOAT_EQ(table->rect.x, 300);
  // A resized table area is analysed again.
  const int before = host.analyses;
  Drag(tool, {500, 400}, {550, 400});
  EXPECT_FLOAT_EQ(table->rect.width, 250);
  EXPECT_EQ(host.analyses, before + 1);
}

TEST(AreaTool, HitCodesFollowTheRegionsAroundAnArea) {
  CPageArea area;
  area.rect = {100, 100, 200, 100};
  struct Case {
    PagePoint at;
    AreaHitCode code;
  };
  // The area spans 100 to 300 across and 100 to 200 down. Edges and corners also catch points
  // slightly outside it: 2 points left of the edge hits, 3.5 points doesn't.
  const Case cases[] = {
      {{97, 97}, AreaHitCode::kTopLeft},   {{103, 203}, AreaHitCode::kBottomLeft},
      {{303, 96}, AreaHitCode::kTopRight}, {{299, 199}, AreaHitCode::kBottomRight},
      {{98, 150}, AreaHitCode::kLeft},     {{200, 102}, AreaHitCode::kTop},
      {{302, 150}, AreaHitCode::kRight},   {{200, 197.5f}, AreaHitCode::kBottom},
      {{200, 150}, AreaHitCode::kInside},  {{96.5f, 150}, AreaHitCode::kOutside},
      {{304, 204}, AreaHitCode::kOutside},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitTestArea(area, c.at).code, c.code) << c.at.x << "," << c.at.y;
  const AreaHit hit = HitTestArea(area, {98, 150});
  // The grab is the edge less the pointer, 100 - 98 = 2; the anchor is the opposite edge, at 300.
  EXPECT_FLOAT_EQ(hit.grab.x, 2);
  EXPECT_FLOAT_EQ(hit.anchor.x, 300);
}

TEST(AreaTool, OnATurnedPageModeThreeAddsAColumnAndMenusOfferNoApply) {
  FakeHost host;
  CAreaTool tool(host);
  Drag(tool, {100, 100}, {400, 300});
  CPageArea* area = host.areas.front().get();
  host.rotation = 90;
  tool.SetShowTips(false);
  tool.SetMode(AreaToolMode::kAddRow);
  Click(tool, {200, 200});
  // At a quarter turn, a row as the user sees it is a column in page coordinates, so the new rule
  // joins the two vertical borders.
  EXPECT_EQ(area->vRules.size(), 3u);
  EXPECT_EQ(area->hRules.size(), 2u);
  const AreaContextMenu menu = tool.PrepareContextMenu({200, 200});
  EXPECT_FALSE(menu.applyColumn);
  EXPECT_FALSE(menu.applyRow);
  host.rotation = 0;
  const AreaContextMenu upright = tool.PrepareContextMenu({200, 200});
  EXPECT_TRUE(upright.applyColumn);
  // Measured from the area's left edge: 200 - 100.
  EXPECT_FLOAT_EQ(upright.columnOffset, 100);
  EXPECT_TRUE(upright.saveCurrentPage);
}

TEST(AreaTool, AnAreaDestroyedElsewhereIsForgotten) {
  FakeHost host;
  CAreaTool tool(host);
  Drag(tool, {100, 100}, {400, 300});
  tool.SetShowTips(false);
  Drag(tool, {150, 120}, {350, 250});
  ASSERT_NE(tool.SelectionArea(), nullptr);
  // The list destroys the area without telling the tool.
  host.areas.clear();
  EXPECT_EQ(tool.CurrentArea(), nullptr);
  EXPECT_EQ(tool.SelectionArea(), nullptr);
  EXPECT_TRUE(tool.Selection().cells.empty());
  // Nothing is asserted for these two calls; they must return without touching the destroyed area.
  tool.MergeSelectedCells();
  tool.SplitSelectedCells();
  EXPECT_FALSE(tool.PrepareContextMenu({200, 200}).mergeCells);
  // And a removal it hears of is forgotten at once.
  Drag(tool, {100, 100}, {400, 300});
  CPageArea* again = host.areas.front().get();
  // The area is still in the host's list here, so the null below comes from Forget alone.
  tool.Forget(again);
  EXPECT_EQ(tool.CurrentArea(), nullptr);
}

TEST(AreaTool, ReadOnlyDisablesTheButtonsAndDropsTheSelection) {
  FakeHost host;
  CAreaTool tool(host);
  Drag(tool, {100, 100}, {400, 300});
  tool.SetReadOnly(true);
  EXPECT_EQ(tool.CurrentArea(), nullptr);
  EXPECT_FALSE(host.enabled[AreaButton::kDrawTable]);
  tool.SetReadOnly(false);
  EXPECT_TRUE(host.enabled[AreaButton::kDrawTable]);
  // The selection was dropped on entering read-only mode and leaving it doesn't bring it back, so
  // there is nothing to merge.
  EXPECT_FALSE(host.enabled[AreaButton::kMergeCells]);
}
