/*
 * Checks how ruled lines on a page become tables, on small pages put together from words and
 * strokes. Most tests go through Converted: rule shapes are collected, decorations are applied to
 * the text, tables are detected, and the drawings that were used are cut away. Marked areas take
 * another way in, where BuildMarkedTables works from rules that come with the area instead of
 * looking for a frame. Both ways meet in the page's tableAreas and in the intervals noted on the
 * drawings, from which RemoveTableRuleShapes decides what stays. The last group of tests calls the
 * turning and cutting helpers directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "layout/flow/flow_geometry.h"
#include "layout/kit/layout_kit.h"
#include "layout/kit/table_kit.h"
#include "layout/tables/rule_frames.h"
#include "layout/tables/rule_shapes.h"
#include "layout/tables/table_passes.h"
#include "support/table_spans.h"

using namespace kit;

namespace {

// A page run through decoration, table detection and rule removal as a conversion runs them.
struct Converted {
  PageBuilder b;
  // Collection fills both lists; applying decorations reads both, detection only `shapes`.
  DrawGroupList lines, shapes;
  std::vector<SkippedDrawing> skipped;

  nsPDFData::CTextPage* page() { return b.page(); }
  // The order matters: decorations and tables both need the collected shapes, and removal comes
  // last because it cuts what the steps before it have used. With `detect` false only decorations
  // can use a drawing.
  void Run(bool detect = true) {
    CollectRuleShapes(page(), lines, shapes, PagePurpose::kConversion);
    ApplyRuleShapesToText(shapes, page(), lines, PagePurpose::kConversion);
    if (detect) DetectTables(page(), shapes);
    RemoveTableRuleShapes(page()->arena, page()->drawGroups, skipped);
  }
  // Gives null when there is no such table, so a test should assert the size of tableAreas before
  // it dereferences the result. The page keeps ownership.
  const nsPDFData::CLogicTable* Table(std::size_t i = 0) {
    return i < page()->tableAreas.size() ? page()->tableAreas[i]->table.get() : nullptr;
  }
};

// The 3 x 4 grid with a header row spanning all columns, a word in every cell and an
// underlined word below the table.
void HeaderGrid(Converted& c, bool bars) {
  Grid(c.page(), {100, 200, 300, 400}, {100, 120, 140, 160, 180}, 1, bars);
  c.b.RawLine("Header", 110, 104);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Names each word by column letter and table row, counting the header as row 1: col 2, row 2
      // gives "c4" at (310, 164), the last cell.
      c.b.RawLine(std::string(1, static_cast<char>('a' + col)) + std::to_string(row + 2),
                  110 + col * 100.0f, 124 + row * 20.0f);
    }
  }
  c.b.RawLine("under", 100, 300);
  // Runs 13 points below the top of "under" and 25 wide, close enough to be taken as its underline
  // and not as a table rule.
  StrokeLine(c.page(), 100, 313, 125, 313, 0.5f);
}

// An area as a user marks it, with its frame and inner rules. Each list is filled from one edge to
// the other, the outer rules first and last. The bottom and right rules start on the far edge and
// so reach one point past `r`.
std::unique_ptr<CPageArea> MarkedArea(const RectF& r, std::initializer_list<RectF> inner) {
  auto a = std::make_unique<CPageArea>();
  a->rect = r;
  a->topRule = AppendNewRule(a->hRules, r.x, r.y, r.width, 1);
  a->leftRule = AppendNewRule(a->vRules, r.x, r.y, 1, r.height);
  // Width alone sorts the inner rules: 200 x 1 goes to the horizontal ones, 1 x 60 to the vertical
  // ones. A vertical rule must therefore be no wider than 2.
  for (const RectF& i : inner)
    AppendNewRule(i.width > 2 ? a->hRules : a->vRules, i.x, i.y, i.width, i.height);
  a->bottomRule = AppendNewRule(a->hRules, r.x, r.y + r.height, r.width, 1);
  a->rightRule = AppendNewRule(a->vRules, r.x + r.width, r.y, 1, r.height);
  return a;
}

}  // namespace

TEST(DetectTables, GridWithASpanningHeaderBecomesOneTable) {
  for (bool bars : {false, true}) {
    Converted c;
    HeaderGrid(c, bars);
    c.Run();
    ASSERT_EQ(c.page()->tableAreas.size(), 1u) << bars;
    const nsPDFData::CLogicTable& t = *c.Table();
    // Five bounds enclose four rows and four bounds three columns. The header merges its row into
    // one cell, so there are 1 + 3 * 3 = 10 cells, listed row by row with cells[9] as the last.
    EXPECT_EQ(t.rowBounds.size(), 5u);
    EXPECT_EQ(t.colBounds.size(), 4u);
    EXPECT_EQ(Spans(t),
              "1-1x1-3 2-2x1-1 2-2x2-2 2-2x3-3 3-3x1-1 3-3x2-2 3-3x3-3 4-4x1-1 4-4x2-2 4-4x3-3 ");
    EXPECT_EQ(DumpNode(t.cells[0]->content.get()), "P\n L Header\n");
    EXPECT_EQ(DumpNode(t.cells[9]->content.get()), "P\n L c4\n");
    // cells[4] follows the header and the three cells of row 2, so it is the first cell of row 3
    // and its left border lies on the table's outer edge.
    EXPECT_FLOAT_EQ(t.cells[4]->borders.colors[kSideLeft].alpha, 255);
    // Only the underlined word is left in the flow, and it carries a single underline.
    EXPECT_EQ(DumpPage(c.page()), "B\n P\n  L under\n");
    auto* under = nsPDFData::AsWord(FirstLineOf(c.page()->blocks.front())->words.front());
    EXPECT_EQ(under->format.underline, 1);
    EXPECT_EQ(under->format.underlineKind, 1);
    // The table rules and the underline left the drawings and were handed to the skip list.
    EXPECT_TRUE(c.page()->drawGroups.empty());
    // Five row lines, four column lines and the underline add up to ten; the bound leaves room for
    // rules drawn in more pieces.
    EXPECT_GE(c.skipped.size(), 10u);
  }
}

// A frame needs at least two columns and two cells holding text. The first case has three filled
// cells but one column; the third fills only opposite corners, row 1 column 1 and row 4 column 2,
// and that is enough.
TEST(DetectTables, Acceptance) {
  struct Case {
    const char* name;
    std::vector<float> xs;
    std::vector<std::pair<float, float>> words;
    bool kept;
  } cases[] = {
      {"one column", {100, 400}, {{110, 104}, {110, 124}, {110, 144}}, false},
      {"one cell with text", {100, 200, 300}, {{110, 104}}, false},
      {"two cells with text", {100, 200, 300}, {{110, 104}, {210, 164}}, true},
  };
  for (const Case& k : cases) {
    Converted c;
    Grid(c.page(), k.xs, {100, 120, 140, 160, 180});
    for (auto [x, y] : k.words) c.b.RawLine("w", x, y);
    c.Run();
    EXPECT_EQ(c.page()->tableAreas.size(), k.kept ? 1u : 0u) << k.name;
    // A rejected frame leaves text and drawings alone.
    if (!k.kept) {
      // Each raw line is a block of its own, so an equal count shows that no word was moved into a
      // cell.
      EXPECT_EQ(c.page()->blocks.size(), k.words.size()) << k.name;
      EXPECT_FALSE(c.page()->drawGroups.empty()) << k.name;
    }
  }
}

// The big cell takes 160 / 200 = 0.8 of each side but only 0.64 of the area, so the limit in the
// name fits the sides, not the area. Both pages hold two texts; they differ in whether the second
// one comes before the big cell or lies in it.
TEST(DetectTables, ACellOverSevenTenthsRejectsUnlessTwoTextsCameFirst) {
  // Rows and columns at 100, 120, 140, 300: the last cell is 160 x 160 of 200 x 200.
  auto draw = [](Converted& c) {
    StrokeLine(c.page(), 100, 100, 300, 100);
    StrokeLine(c.page(), 100, 300, 300, 300);
    StrokeLine(c.page(), 100, 140, 300, 140);
    StrokeLine(c.page(), 100, 120, 140, 120);
    StrokeLine(c.page(), 100, 100, 100, 300);
    StrokeLine(c.page(), 300, 100, 300, 300);
    StrokeLine(c.page(), 140, 100, 140, 300);
    StrokeLine(c.page(), 120, 100, 120, 140);
  };
  {
    Converted c;
    draw(c);
    c.b.RawLine("a", 104, 104);
    c.b.RawLine("b", 124, 104);
    c.Run();
    ASSERT_EQ(c.page()->tableAreas.size(), 1u);
    // The short rules at 120 stop at 140, so the top right cell spans rows 1 and 2 and the bottom
    // left one columns 1 and 2.
    EXPECT_EQ(Spans(*c.Table()), "1-1x1-1 1-1x2-2 1-2x3-3 2-2x1-1 2-2x2-2 3-3x1-2 3-3x3-3 ");
  }
  {
    Converted c;
    draw(c);
    c.b.RawLine("a", 104, 104);
    c.b.RawLine("big", 200, 200);
    c.Run();
    EXPECT_TRUE(c.page()->tableAreas.empty());
  }
}

TEST(DetectTables, HorizontalRulesAloneGiveNoTableButMarkedAreasAreBuilt) {
  Converted c;
  for (float y : {100.0f, 130.0f, 160.0f}) StrokeLine(c.page(), 100, y, 300, y);
  c.b.RawLine("left", 110, 110);
  c.b.RawLine("right", 210, 140);
  c.Run();
  EXPECT_TRUE(c.page()->tableAreas.empty());

  Converted m;
  for (float y : {100.0f, 130.0f, 160.0f}) StrokeLine(m.page(), 100, y, 300, y);
  m.b.RawLine("left", 110, 110);
  m.b.RawLine("right", 210, 140);
  // The area brings the vertical rule at x 200 that the page lacks, which is what splits the two
  // rows into columns.
  auto area = MarkedArea(Rect(100, 100, 200, 60), {Rect(200, 100, 1, 60), Rect(100, 130, 200, 1)});
  std::vector<CPageArea*> areas{area.get()};
  CollectRuleShapes(m.page(), m.lines, m.shapes, PagePurpose::kConversion);
  BuildMarkedTables(m.page(), m.shapes, areas, 0);
  ASSERT_EQ(m.page()->tableAreas.size(), 1u);
  EXPECT_EQ(Spans(*m.Table()), "1-1x1-1 1-1x2-2 2-2x1-1 2-2x2-2 ");
  EXPECT_TRUE(m.page()->blocks.empty());
  EXPECT_EQ(area->table, nullptr);  // the user's area is copied, never changed
  EXPECT_EQ(area->hRules.size(), 3u);
}

// A page's border drawn around a table and around two columns of short lines below it: the
// table is the grid's alone; neither the border's frame nor its top and bottom rules (which
// enclose the table and the columns) make a table of the page.
TEST(DetectTables, APageBorderAroundATableIsNoTable) {
  Converted c;
  StrokeLine(c.page(), 50, 50, 550, 50);
  StrokeLine(c.page(), 50, 750, 550, 750);
  StrokeLine(c.page(), 50, 50, 50, 750);
  StrokeLine(c.page(), 550, 50, 550, 750);
  HeaderGrid(c, false);
  for (int row = 0; row < 8; ++row) {
    c.b.RawLine("left words " + std::to_string(row), 100, 400 + row * 16.0f);
    c.b.RawLine("right words " + std::to_string(row), 320, 400 + row * 16.0f);
  }
  c.Run();
  ASSERT_EQ(c.page()->tableAreas.size(), 1u);
  const RectF& r = c.page()->tableAreas[0]->rect;
  // A table made from the border would start at y 50; the grid starts at 100, and its last line at
  // 180 is one point thick.
  EXPECT_NEAR(r.y, 100, 1);
  EXPECT_NEAR(BottomOf(r), 181, 1);
}

TEST(BuildMarkedTables, APageRuleUsedInTheMiddleSurvivesOnBothSides) {
  Converted c;
  DrawGroup* across = StrokeLine(c.page(), 0, 130, 450, 130);
  auto area = MarkedArea(Rect(100, 100, 200, 60), {Rect(200, 100, 1, 60), Rect(100, 130, 200, 1)});
  std::vector<CPageArea*> areas{area.get()};
  // Shapes were not collected here, yet the drawn rule is cut below, so BuildMarkedTables itself
  // ties the area's rule at y 130 to the drawing and marks 100 to 300 as used.
  BuildMarkedTables(c.page(), c.shapes, areas, 0);
  ASSERT_EQ(c.page()->tableAreas.size(), 1u);
  RemoveTableRuleShapes(c.page()->arena, c.page()->drawGroups, c.skipped);
  ASSERT_EQ(c.page()->drawGroups.size(), 2u);
  // The original group keeps the part after the table, 300 onwards, and a new group appended
  // behind it takes the part before, 0 to 100.
  EXPECT_EQ(c.page()->drawGroups[0], across);
  EXPECT_FLOAT_EQ(across->bounds.x, 300);
  EXPECT_FLOAT_EQ(c.page()->drawGroups[1]->bounds.x, 0);
  EXPECT_FLOAT_EQ(c.page()->drawGroups[1]->bounds.width, 100);
  EXPECT_EQ(c.skipped.size(), 1u);
}

TEST(BuildMarkedTables, UnusableAreasArePassedOver) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto notFinite = MarkedArea(Rect(nan, 100, 200, 60), {});
  auto infinite = MarkedArea(Rect(100, 100, inf, 60), {});
  auto outside = MarkedArea(Rect(5000, 5000, 200, 60), {});
  // The area itself is fine here; one rule of absurd height is enough to drop the whole area.
  auto badRule = MarkedArea(Rect(100, 100, 200, 60), {Rect(200, 100, 1, 1e30f)});
  // Corners at -3e9 and 3e9 are finite but do not fit a 32-bit int, whose limit is about 2.1e9.
  auto huge = MarkedArea(Rect(-3e9f, -3e9f, 6e9f, 6e9f), {});
  for (int rotation : {0, 90}) {
    Converted c;
    std::vector<CPageArea*> areas{notFinite.get(), infinite.get(), outside.get(),
                                  badRule.get(),   huge.get(),     nullptr};
    BuildMarkedTables(c.page(), c.shapes, areas, rotation);
    EXPECT_TRUE(c.page()->tableAreas.empty()) << rotation;
  }
}

TEST(BuildMarkedTables, ATurnedPageTurnsTheAreaAndExchangesItsRules) {
  Converted c;
  c.page()->rect = Rect(0, 0, 792, 612);  // the rendered page of a 612 x 792 page turned by 90
  auto area = MarkedArea(Rect(100, 100, 200, 100), {Rect(200, 100, 1, 100)});
  std::vector<CPageArea*> areas{area.get()};
  BuildMarkedTables(c.page(), c.shapes, areas, 90);
  ASSERT_EQ(c.page()->tableAreas.size(), 1u);
  const CPageArea& turned = *c.page()->tableAreas[0];
  EXPECT_FLOAT_EQ(turned.rect.x, 592);
  EXPECT_FLOAT_EQ(turned.rect.y, 100);
  EXPECT_FLOAT_EQ(turned.rect.width, 100);
  EXPECT_FLOAT_EQ(turned.rect.height, 200);
  EXPECT_EQ(c.Table()->rowBounds, (std::vector<float>{100, 200, 300}));
  // The old top rule covers y 100 to 101 and the bottom one 200 to 201. Measured back from the
  // page width they start at 792 - 101 = 691 and 792 - 201 = 591, one point left of the turned
  // area's own edges at 592 and 692.
  EXPECT_EQ(c.Table()->colBounds, (std::vector<float>{591, 691}));
  EXPECT_FLOAT_EQ(turned.bottomRule->ruleRect.y, 300);
}

TEST(RotateRectInPage, QuarterAndHalfTurns) {
  const RectF r = Rect(10.7f, 20.2f, 30, 40);  // whole-point corners (10, 20) and (40, 60)
  struct Case {
    int rotation;
    // The sizes passed are those of the page after the turn. For 90 degrees the new x is 600 - 60
    // = 540 and the new y is the old x, 10; for 270 the new y is 800 - 40 = 760.
    RectF expected;
  } cases[] = {
      {90, Rect(540, 10, 40, 30)}, {180, Rect(560, 740, 30, 40)}, {270, Rect(20, 760, 40, 30)}};
  for (const Case& c : cases) {
    const RectF got = RotateRectInPage(600, 800, c.rotation, r);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.rotation;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.rotation;
    EXPECT_FLOAT_EQ(got.width, c.expected.width) << c.rotation;
    EXPECT_FLOAT_EQ(got.height, c.expected.height) << c.rotation;
  }
}

TEST(RotateRectInPage, HugeValuesStayDefined) {
  const RectF got = RotateRectInPage(1e30f, 1e30f, 90, Rect(-1e30f, 1e30f, 1e30f, 1e30f));
  EXPECT_TRUE(std::isfinite(got.x));
  EXPECT_GE(got.width, 0);
}

TEST(RemoveTableRuleShapes, ARuleUsedInTheMiddleSurvivesAsTwoDrawings) {
  PageBuilder b;
  DrawGroup* g = StrokeLine(b.page(), 0, 100, 500, 100, 1);
  // Direction and mark are set by hand because shape collection does not run in this test.
  g->items[0]->isHorizontal = 1;
  g->items[0]->mark = g->displayItemNo;
  AddUsedInterval(*g->items[0], 100, 300);
  std::vector<SkippedDrawing> skipped;
  RemoveTableRuleShapes(b.page()->arena, b.page()->drawGroups, skipped);
  ASSERT_EQ(b.page()->drawGroups.size(), 2u);
  const DrawGroup& after = *b.page()->drawGroups[0];
  const DrawGroup& before = *b.page()->drawGroups[1];
  EXPECT_FLOAT_EQ(after.items[0]->bounds.x, 300);
  // The stroke's thickness of 1 adds to its length, so the drawing ends at 501 and 201 points
  // remain after 300.
  EXPECT_FLOAT_EQ(after.items[0]->bounds.width, 201);
  EXPECT_FLOAT_EQ(after.bounds.x, 300);
  EXPECT_FLOAT_EQ(before.items[0]->bounds.x, 0);
  EXPECT_FLOAT_EQ(before.items[0]->bounds.width, 100);
  // Both remainders keep the number of the one display item they came from, so a single skip entry
  // covers them.
  EXPECT_EQ(before.displayItemNo, g->displayItemNo);
  EXPECT_EQ(before.filled, 0);
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].displayItemNo, g->displayItemNo);
}

TEST(CutUsedStretch, StartEndAndWhole) {
  PageBuilder b;
  DrawGroup* g = StrokeLine(b.page(), 100, 0, 100, 100, 0);  // vertical, y 0..100
  DrawItem* piece = g->items[0].get();
  std::vector<DrawGroup*> added;
  AddUsedInterval(*piece, 0, 20);
  AddUsedInterval(*piece, 80, 100);
  // Used stretches at the ends only shorten the item in place, leaving 20 to 80; a second group is
  // needed only for a gap in the middle.
  EXPECT_TRUE(CutUsedStretch(KitArena(), *g, 0, added));
  EXPECT_FLOAT_EQ(piece->bounds.y, 20);
  EXPECT_FLOAT_EQ(piece->bounds.height, 60);
  EXPECT_TRUE(added.empty());
  AddUsedInterval(*piece, 20, 80);
  // False means nothing of the item is left and it has been erased from the group, so `piece` must
  // not be used from here on.
  EXPECT_FALSE(CutUsedStretch(KitArena(), *g, 0, added));
  EXPECT_TRUE(g->items.empty());
}

TEST(RemoveTableRuleShapes, DecorationsLeaveTheDrawings) {
  Converted c;
  c.b.RawLine("under", 100, 300);
  StrokeLine(c.page(), 100, 313, 125, 313, 0.5f);
  DrawGroup* other = StrokeLine(c.page(), 400, 500, 500, 500, 0.5f);
  c.Run(false);
  EXPECT_EQ(c.page()->drawGroups, std::vector<DrawGroup*>{other});
  EXPECT_EQ(c.skipped.size(), 1u);
}

// A page scanned askew is read straightened, turned about its middle; an area the user marked
// on the page as it lay goes where its text went, rules and all, and is not turned itself.
TEST(BuildMarkedTables, AnAreaFollowsItsTextOnAStraightenedPage) {
  Converted c;
  c.page()->rect = Rect(0, 0, 600, 800);
  // Middle (450, 425): 150 right of the page's middle, 25 below it.
  auto area = MarkedArea(Rect(400, 400, 100, 50), {Rect(450, 400, 1, 50)});
  std::vector<CPageArea*> areas{area.get()};
  // The 0 is the page's quarter turn and -3 the straightening angle in degrees; they are separate
  // arguments.
  BuildMarkedTables(c.page(), c.shapes, areas, 0, -3);
  ASSERT_EQ(c.page()->tableAreas.size(), 1u);
  const CPageArea& moved = *c.page()->tableAreas[0];
  // Turned three degrees anticlockwise, the right half of the page rises.
  const double r = -3 * 3.14159265358979 / 180;
  // Turns the offset (150, 25) of the area's middle from the page's middle and subtracts it again,
  // giving a shift of about 1.10 right and 7.88 up. The area and its rules all move by this shift,
  // so its size stays 100 x 50.
  const float dx = static_cast<float>(150 * std::cos(r) - 25 * std::sin(r) - 150);
  const float dy = static_cast<float>(150 * std::sin(r) + 25 * std::cos(r) - 25);
  EXPECT_NEAR(dy, -7.88f, 0.01f);
  EXPECT_NEAR(moved.rect.x, 400 + dx, 0.01f);
  EXPECT_NEAR(moved.rect.y, 400 + dy, 0.01f);
  EXPECT_FLOAT_EQ(moved.rect.width, 100);
  EXPECT_FLOAT_EQ(moved.rect.height, 50);
  EXPECT_NEAR(moved.leftRule->ruleRect.x, 400 + dx, 0.01f);
  EXPECT_NEAR(moved.bottomRule->ruleRect.y, 450 + dy, 0.01f);
  EXPECT_EQ(area->rect.y, 400);  // the user's area itself is left as it was
}
