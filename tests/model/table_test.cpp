// Tables, cells and table areas of the page model: copies and ownership.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "model/logic_table.h"
#include "model/page_area.h"
#include "tracked.h"

using namespace nsPDFData;

namespace {

// The cell covers a single grid slot, since its first and last row and column get the same value.
// `content` is stored without taking ownership and may be null; a non-null object belongs to the
// arena the caller made it in. The other fields get recognisable values, such as `textIndex` 4
// against the default -1, so a copy that loses one fails its check.
std::unique_ptr<CLogicCell> NewCell(int row, int col, CTextBase* content) {
  auto cell = std::make_unique<CLogicCell>();
  cell->firstRow = cell->lastRow = row;
  cell->firstCol = cell->lastCol = col;
  cell->content = content;
  cell->text = u"cell";
  cell->textIndex = 4;
  cell->mark = 9;
  cell->fillRed = 200;
  cell->fillAlpha = 255;
  cell->borders.colors[kSideTop] = RgbaColor{1, 2, 3, 255};
  cell->borders.dashes[kSideTop] = kDashDot;
  cell->borders.widths[kSideTop] = 0.5f;
  return cell;
}

// Direction follows from the width alone: a 100 x 1 rule is horizontal, while a 1 x 50 one is not.
// The dash, mark, points, bounds and used intervals are filled in only so that the copy test can
// see them dropped.
std::unique_ptr<DrawItem> NewRule(float x, float y, float w, float h) {
  auto rule = std::make_unique<DrawItem>();
  rule->ruleRect = RectF{x, y, w, h};
  rule->bounds = rule->ruleRect;
  rule->isHorizontal = w > 2;
  rule->isStroked = 0;
  rule->red = 10;
  rule->alpha = 255;
  rule->lineWidth = 0.75f;
  rule->dash = kDashDot;
  rule->mark = 31;
  rule->points = DrawPoints{1, 2, 3, 4, 5, 6, 7, 8};
  rule->usedIntervals.push_back(FloatInterval{0, 1});
  return rule;
}

// A 2 x 2 framed area with its four borders recorded.
std::unique_ptr<CPageArea> NewFramedArea() {
  auto area = std::make_unique<CPageArea>();
  area->rect = RectF{10, 20, 100, 50};
  area->page = 3;
  // The rules lie on the edges of the rect and through its middle: y 20, 45 and 70 for a top of 20
  // and a height of 50, then x 10, 60 and 110 for a left of 10 and a width of 100.
  for (float y : {20, 45, 70}) area->hRules.push_back(NewRule(10, y, 100, 1));
  for (float x : {10, 60, 110}) area->vRules.push_back(NewRule(x, 20, 1, 50));
  // The four side pointers own nothing: they refer to rules held by the two lists and dangle once
  // those are removed. The first and last entries are the outer borders because the loops above
  // add the rules in ascending order.
  area->topRule = area->hRules.front().get();
  area->bottomRule = area->hRules.back().get();
  area->leftRule = area->vRules.front().get();
  area->rightRule = area->vRules.back().get();
  return area;
}

}  // namespace

TEST(ModelTable, NewCellAndAreaHaveDocumentedDefaults) {
  CLogicCell cell;
  EXPECT_EQ(cell.content, nullptr);
  EXPECT_EQ(cell.textIndex, -1);
  EXPECT_EQ(cell.borders.colors[kSideBottom].alpha, 0);
  EXPECT_EQ(cell.borders.widths[kSideLeft], 0);
  CPageArea area;
  EXPECT_EQ(area.page, -1);
  EXPECT_EQ(area.kind, kAreaTable);
  EXPECT_EQ(area.table, nullptr);
  EXPECT_EQ(area.leftRule, nullptr);
}

TEST(ModelTable, CopyHasCellsWithoutContentAndNoRuleWidth) {
  int deaths = 0;
  NodeArena arena;
  CLogicTable source;
  source.rect = RectF{0, 0, 40, 30};
  source.rowBounds = {0, 15, 30};
  source.colBounds = {0, 20, 40};
  source.ruleWidth = 1.5f;
  // The tracked object raises `deaths` when it is destroyed, so the count shows whether the end of
  // the copy also ended the source's content.
  source.cells.push_back(NewCell(1, 1, arena.Make<TrackedObject>(&deaths, kTextParagraph)));
  source.cells.push_back(NewCell(1, 2, nullptr));

  {
    // The copy sits in an inner scope so that its destructor has run before `deaths` and the
    // source are checked.
    CLogicTable copy(source);
    EXPECT_EQ(copy.kind, kTextTable);
    EXPECT_EQ(copy.rect.width, 40);
    EXPECT_EQ(copy.rowBounds, source.rowBounds);
    EXPECT_EQ(copy.colBounds, source.colBounds);
    EXPECT_EQ(copy.ruleWidth, 0);
    ASSERT_EQ(copy.cells.size(), 2u);
    const CLogicCell& cell = *copy.cells[0];
    EXPECT_NE(&cell, source.cells[0].get());
    EXPECT_EQ(cell.content, nullptr);
    EXPECT_EQ(cell.lastCol, 1);
    EXPECT_EQ(cell.text, u"cell");
    EXPECT_EQ(cell.textIndex, 4);
    EXPECT_EQ(cell.mark, 9);
    EXPECT_EQ(cell.fillRed, 200);
    EXPECT_EQ(cell.borders.colors[kSideTop].blue, 3);
    // The source cell was given kDashDot, so this check also ties that constant to the value 2.
    EXPECT_EQ(cell.borders.dashes[kSideTop], 2);
    EXPECT_EQ(cell.borders.widths[kSideTop], 0.5f);

    // These writes are checked against the source after the scope: a copy sharing cells or bounds
    // with it would turn "cell" into "changed" and 15 into 99.
    copy.cells[0]->text = u"changed";
    copy.rowBounds[1] = 99;
  }
  EXPECT_EQ(deaths, 0);  // the copy never owned the source's content
  EXPECT_EQ(source.cells[0]->text, u"cell");
  EXPECT_EQ(source.rowBounds[1], 15);
}

TEST(ModelTable, TableDeletesItsCellsTheArenaTheirContents) {
  int deaths = 0;
  {
    NodeArena arena;
    auto table = std::make_unique<CLogicTable>();
    table->cells.push_back(NewCell(1, 1, arena.Make<TrackedObject>(&deaths)));
    table->cells.push_back(NewCell(1, 2, arena.Make<TrackedObject>(&deaths)));
    // The table and its cells go while the arena is still alive, which separates the two
    // lifetimes: a count above 0 here would mean that a cell had deleted its content, and the
    // arena would then delete it again.
    table.reset();
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 2);
}

TEST(ModelTable, CellCopyTakesTheFrameButNotTheContent) {
  int deaths = 0;
  {
    NodeArena arena;
    std::unique_ptr<CLogicCell> source = NewCell(2, 3, arena.Make<TrackedObject>(&deaths));
    std::unique_ptr<CLogicCell> copy = source->CopyWithoutContent();
    EXPECT_EQ(copy->content, nullptr);
    EXPECT_EQ(copy->firstCol, 3);
    EXPECT_EQ(copy->borders.dashes[kSideTop], kDashDot);
    EXPECT_EQ(copy->text, u"cell");
  }
  EXPECT_EQ(deaths, 1);  // the content dies once, with its arena
}

TEST(ModelArea, CopyForPageCopiesRulesBordersAndTable) {
  auto source = NewFramedArea();
  source->kind = kAreaImage;
  // This rule lives on the stack, so no list that names it may own it. It is put in two places
  // with different outcomes: the absorbed pointer is carried into the copied rule, the attached
  // list is left empty in the copy.
  DrawItem pageRule;
  source->hRules.front()->absorbed.push_back(&pageRule);
  source->attachedHRules.push_back(&pageRule);
  source->table = std::make_unique<CLogicTable>();
  source->table->rowBounds = {20, 45, 70};
  source->table->cells.push_back(NewCell(1, 1, nullptr));

  std::unique_ptr<CPageArea> copy = source->CopyForPage(8);
  EXPECT_EQ(copy->page, 8);
  EXPECT_EQ(copy->kind, kAreaImage);
  EXPECT_EQ(copy->rect.height, 50);
  ASSERT_EQ(copy->hRules.size(), 3u);
  ASSERT_EQ(copy->vRules.size(), 3u);
  EXPECT_TRUE(copy->attachedHRules.empty());
  // The side pointers must be mapped to the copy's own rules. Copied as they are, they would still
  // refer to the source's rules and dangle once the source is gone.
  EXPECT_EQ(copy->topRule, copy->hRules.front().get());
  EXPECT_EQ(copy->bottomRule, copy->hRules.back().get());
  EXPECT_EQ(copy->leftRule, copy->vRules.front().get());
  EXPECT_EQ(copy->rightRule, copy->vRules.back().get());
  for (auto s = source->hRules.begin(), c = copy->hRules.begin(); c != copy->hRules.end();
       ++s, ++c) {
    EXPECT_NE(s->get(), c->get());
  }

  // A copied rule keeps what the table code uses and nothing more.
  const DrawItem& rule = *copy->hRules.front();
  EXPECT_EQ(rule.ruleRect.width, 100);
  EXPECT_EQ(rule.isHorizontal, 1);
  EXPECT_EQ(rule.isStroked, 0);
  EXPECT_EQ(rule.red, 10);
  EXPECT_EQ(rule.alpha, 255);
  EXPECT_EQ(rule.lineWidth, 0.75f);
  ASSERT_EQ(rule.absorbed.size(), 1u);
  EXPECT_EQ(rule.absorbed.front(), &pageRule);
  EXPECT_EQ(rule.dash, kDashSolid);
  EXPECT_EQ(rule.mark, 0);
  EXPECT_EQ(rule.points.x1, 0);
  EXPECT_EQ(rule.bounds.width, 0);
  EXPECT_TRUE(rule.usedIntervals.empty());

  ASSERT_NE(copy->table, nullptr);
  EXPECT_NE(copy->table.get(), source->table.get());
  EXPECT_EQ(copy->table->rowBounds, source->table->rowBounds);
  EXPECT_EQ(copy->table->cells.size(), 1u);

  copy->hRules.front()->ruleRect.y = 0;  // independent of the source
  EXPECT_EQ(source->hRules.front()->ruleRect.y, 20);
}

TEST(ModelArea, VerticalRulesComeOnlyWithHorizontalOnes) {
  auto source = NewFramedArea();
  // Clearing the list deletes the rules that the top and bottom pointers refer to, so both are
  // reset next. The vertical rules and their side pointers stay set in the source, and the copy
  // still comes out without them.
  source->hRules.clear();
  source->topRule = source->bottomRule = nullptr;
  std::unique_ptr<CPageArea> copy = source->CopyForPage(1);
  EXPECT_TRUE(copy->hRules.empty());
  EXPECT_TRUE(copy->vRules.empty());
  EXPECT_EQ(copy->leftRule, nullptr);
  EXPECT_EQ(copy->rightRule, nullptr);
  EXPECT_EQ(copy->table, nullptr);
}

TEST(ModelArea, CopyFromKeepsPageReplacesContentsAndLeavesTableNull) {
  auto source = NewFramedArea();
  source->table = std::make_unique<CLogicTable>();
  CPageArea target;
  // The target starts with a rule and a table of its own, so a count of 3 rather than 4 below
  // proves replacement, and the null table proves that neither the old one nor the source's is
  // kept.
  target.hRules.push_back(NewRule(0, 0, 5, 1));  // released by the copy, not leaked
  target.table = std::make_unique<CLogicTable>();
  target.CopyFrom(*source);
  EXPECT_EQ(target.page, 3);
  EXPECT_EQ(target.table, nullptr);
  EXPECT_EQ(target.hRules.size(), 3u);
  EXPECT_EQ(target.topRule, target.hRules.front().get());

  target.CopyFrom(target);  // copying onto itself changes nothing
  EXPECT_EQ(target.hRules.size(), 3u);
  EXPECT_EQ(target.topRule, target.hRules.front().get());
}

TEST(ModelArea, DeletingAnAreaDeletesOwnedRulesAndTableButNotAttachedOnes) {
  auto area = NewFramedArea();
  DrawItem pageRule;
  area->attachedHRules.push_back(&pageRule);
  area->attachedVRules.push_back(&pageRule);
  area->table = std::make_unique<CLogicTable>();
  area.reset();
  EXPECT_EQ(pageRule.lineWidth, 0);  // the attached rule is still alive
}
