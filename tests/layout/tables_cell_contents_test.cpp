/*
 * Checks how table cells take their text, nested tables, fills and borders from a page, and how
 * painted fills are looked up by point. CellFixture runs the steps in order: page rules are
 * attached to the area, fills go into a map of colour indexes, and FillTableCells moves content
 * into the cells. Words it takes are marked, and the removal calls then clear what was taken from
 * the page's blocks. Other tests work on the map directly, where 0 means no paint and an index
 * below kFillIndexOverflow is one more than its position in the colour list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <limits>
#include "layout/kit/layout_kit.h"
#include "layout/kit/table_kit.h"
#include "layout/tables/cell_contents.h"
#include "layout/tables/fill_map.h"
#include "layout/tables/rule_frames.h"
#include "layout/tables/rule_shapes.h"

using namespace kit;
using nsPDFData::CLogicTable;

namespace {

// One table of evenly split rows and columns over a page, filled as the table passes do.
struct CellFixture {
  // Declared first and so destroyed last, after the table and the shapes that are built from this
  // page.
  PageBuilder b;
  std::unique_ptr<CLogicTable> table;
  CPageArea area;
  // Each test pushes its fills here by hand; Run takes rules from the page's draw groups but does
  // not gather fills from them.
  DrawGroupList shapes;
  RuleList h, v;
  FillMap map;
  FillColourList colours;

  CellFixture(const RectF& rect, int rows, int cols) : table(NewTable(rect, rows, cols)) {
    area.rect = rect;
  }

  // Call once, after the page and shapes are set up. The order matters: FillTableCells needs the
  // area's rules and the map ready, and the removal calls depend on what it has already moved or
  // marked.
  void Run() {
    SplitPageRules(b.page()->drawGroups, h, v, b.page()->rect.width, b.page()->rect.height);
    AttachPageRules(area, h, v);
    // The map is asked for one point more each way than the page, so a 612 by 792 page gives the
    // 613 by 793 used in the map tests. Without shapes the result is false and FillTableCells gets
    // a null map.
    const bool mapped =
        BuildFillMap(map, colours, shapes, b.page()->rect.width + 1, b.page()->rect.height + 1);
    BlockList copies(b.page()->arena);
    CollectBlocksInRect(copies, b.page(), area.rect);
    FillTableCells(*table, copies, area, shapes, mapped ? &map : nullptr, colours);
    RemoveMovedWords(copies, b.page()->blocks);
    RemoveNestedTableBlocks(*table, b.page()->blocks);
  }
  // Zero-based: in the one-row, two-column tables used here, 0 is the left cell and 1 the right.
  CLogicCell& Cell(int i) { return *table->cells[static_cast<std::size_t>(i)]; }
  // A cell that received nothing has null content and reads as "-", which keeps it apart from a
  // cell with an empty paragraph.
  std::string Text(int i) { return Cell(i).content ? DumpNode(Cell(i).content.get()) : "-"; }
};

}  // namespace

TEST(FillTableCells, ALineRunningAcrossAColumnBoundaryIsSplit) {
  CellFixture f(Rect(0, 100, 200, 20), 1, 2);
  f.b.RawLine("aa bb cc dd", 60, 104);  // "dd" has its centre at 102.5
  f.Run();
  // The centre of a word decides its cell. "dd" begins at 97.5, left of the boundary at 100, but
  // its centre lies beyond it, so the whole word goes to the right cell.
  EXPECT_EQ(f.Text(0), "P\n L aa bb cc\n");
  EXPECT_EQ(f.Text(1), "P\n L dd\n");
  EXPECT_TRUE(f.b.page()->blocks.empty());
}

TEST(FillTableCells, TextDrawnTwiceEndsUpOnce) {
  CellFixture f(Rect(0, 100, 200, 20), 1, 2);
  f.b.RawLine("Total", 10, 104);
  f.b.RawLine("Total", 10, 104);
  f.b.RawLine("kept", 300, 300);  // outside the table: stays in the flow
  f.Run();
  EXPECT_EQ(f.Text(0), "P\n L Total\n");
  EXPECT_EQ(f.Text(1), "-");
  // Both copies of "Total" have left the page although the cell shows one: the spare copy is
  // dropped, not left behind in the flow.
  EXPECT_EQ(DumpPage(f.b.page()), "B\n P\n  L kept\n");
}

TEST(FillTableCells, PiecesOfOneCellLineFollowingInTheContentStreamJoin) {
  CellFixture f(Rect(0, 100, 200, 20), 1, 2);
  // Added first but second in the content stream, 8 after 7. "Hel" is 15 wide and ends at 25, just
  // where "lo" starts; the dump shows them as two words of one line.
  f.b.RawLine("lo", 25, 104, {.firstItem = 8});
  f.b.RawLine("Hel", 10, 104, {.firstItem = 7});
  f.Run();
  EXPECT_EQ(f.Text(0), "P\n L Hel lo\n");
}

TEST(FillTableCells, BlocksSideBySideFormOneLineOtherwiseLinesInTopOrder) {
  {
    // Lines are 12 high, so tops at 104 and 106 overlap and the two count as side by side. They
    // are then ordered by x, whatever their item numbers.
    CellFixture f(Rect(0, 100, 200, 40), 1, 2);
    f.b.RawLine("right", 50, 106, {.firstItem = 1});
    f.b.RawLine("left", 5, 104, {.firstItem = 5});  // not next in the content stream
    f.Run();
    EXPECT_EQ(f.Text(0), "P\n L left right\n");
  }
  {
    // The line at 104 ends at 116, above the other's top at 120, so they stay separate lines.
    // Order follows the tops, although "bottom" comes first both on the page and in the content
    // stream.
    CellFixture f(Rect(0, 100, 200, 40), 1, 2);
    f.b.RawLine("bottom", 5, 120, {.firstItem = 1});
    f.b.RawLine("top", 50, 104, {.firstItem = 5});
    f.Run();
    EXPECT_EQ(f.Text(0), "P\n L top\n L bottom\n");
  }
}

TEST(FillTableCells, ANestedTableGoesWholeIntoItsCellBetweenTheLinesAroundIt) {
  // The left cell covers x 0 to 100 and y 100 to 180, so the nested table, at x 10 to 90 and y 120
  // to 150, lies wholly inside it. "beside" shares its height but belongs to the right cell.
  CellFixture f(Rect(0, 100, 200, 80), 1, 2);
  f.b.RawLine("above", 10, 104, {.firstItem = 1});
  CLogicTable* nested = MakeTable(Rect(10, 120, 80, 30), 2, 2);
  nested->cells.front()->content = MakeContainer(nsPDFData::kTextParagraph, {});
  f.b.page()->blocks.push_back(
      MakeContainer(nsPDFData::kTextBlock, {MakeContainer(nsPDFData::kTextParagraph, {nested})}));
  f.b.RawLine("below", 10, 160, {.firstItem = 9});
  f.b.RawLine("beside", 110, 130, {.firstItem = 12});
  f.Run();
  EXPECT_EQ(f.Text(0), "P\n L above\n T 2x2\n L below\n");
  EXPECT_EQ(f.Text(1), "P\n L beside\n");
  // The very table, cells and all, and no copy of it left in the page flow.
  const nsPDFData::CTextLine* content = nsPDFData::AsLine(f.Cell(0).content.get());
  EXPECT_EQ(*std::next(content->children.begin()), nested);
  EXPECT_TRUE(f.b.page()->blocks.empty());
}

TEST(FillTableCells, ATableAcrossTwoCellsStaysInTheFlow) {
  CellFixture f(Rect(0, 100, 200, 40), 1, 2);
  f.b.RawLine("cell", 10, 104);
  // Half in each cell: it belongs to neither and is not lost.
  CLogicTable* elsewhere = MakeTable(Rect(80, 105, 40, 30), 2, 2);
  f.b.page()->blocks.push_back(MakeContainer(
      nsPDFData::kTextBlock, {MakeContainer(nsPDFData::kTextParagraph, {elsewhere})}));
  f.Run();
  EXPECT_EQ(f.Text(0), "P\n L cell\n");
  EXPECT_EQ(DumpPage(f.b.page()), "B\n P\n  T 2x2\n");
}

TEST(FillTableCells, WordsMoveFromThePageIntoTheCellsViews) {
  CellFixture f(Rect(0, 100, 200, 20), 1, 2);
  f.b.RawLine("mine", 10, 104);
  f.Run();
  const nsPDFData::CTextLine* content = nsPDFData::AsLineView(f.Cell(0).content.get());
  ASSERT_NE(content, nullptr);
  // Reached through the cell's content, since the page no longer has a block that leads to the
  // word.
  auto* word = nsPDFData::AsWord(nsPDFData::AsLine(content->children.front())->words.front());
  EXPECT_EQ(word->cellMark, nsPDFData::CellMark::kMovedToCell);
  // Its place in the content order stays: the sheets' writers read it to tell text drawn apart.
  EXPECT_GE(word->itemNo, 0);
  EXPECT_TRUE(f.b.page()->blocks.empty());
}

TEST(FillTableCells, Fills) {
  // `filled` says whether the left cell, 0 to 100 by 100 to 160, gets a colour; `consumed` says
  // whether the first shape is marked as used for decoration. White separates the two: the shape
  // is used up, yet the cell stays without a fill.
  struct Case {
    const char* name;
    std::vector<std::pair<RectF, Ink>> shapes;
    bool filled;
    bool consumed;
  } cases[] = {
      {"one light blue rectangle", {{Rect(0, 100, 100, 60), {200, 220, 255}}}, true, true},
      {"part uncovered", {{Rect(0, 100, 100, 30), {200, 220, 255}}}, false, false},
      {"two colours",
       {{Rect(0, 100, 50, 60), {200, 220, 255}}, {Rect(50, 100, 50, 60), {255, 200, 200}}},
       false,
       false},
      {"white", {{Rect(0, 100, 100, 60), {255, 255, 255}}}, false, true},
  };
  for (const Case& c : cases) {
    CellFixture f(Rect(0, 100, 200, 60), 1, 2);
    for (const auto& [rect, ink] : c.shapes) f.shapes.push_back(FillRect(f.b.page(), rect, ink));
    f.Run();
    EXPECT_EQ(f.Cell(0).fillAlpha, c.filled ? 255 : 0) << c.name;
    if (c.filled) {
      // Green 220 comes from the light blue ink, so the cell has the shape's own colour and not
      // just some opaque one.
      EXPECT_EQ(f.Cell(0).fillGreen, 220) << c.name;
    }
    EXPECT_EQ(f.Cell(1).fillAlpha, 0) << c.name;
    EXPECT_EQ(f.shapes.front()->usedForDecoration, c.consumed ? 1 : 0) << c.name;
  }
}

TEST(FillTableCells, NoFillInACellWithoutRoom) {
  // The same light blue covers both cells completely, so only their height of 5 can keep the fill
  // out.
  CellFixture f(Rect(0, 100, 200, 5), 1, 2);
  f.shapes.push_back(FillRect(f.b.page(), Rect(0, 100, 200, 5), {200, 220, 255}));
  f.Run();
  EXPECT_EQ(f.Cell(0).fillAlpha, 0);
}

TEST(FillTableCells, SidesFromTheRulesAlongThem) {
  CellFixture f(Rect(0, 100, 200, 100), 1, 2);
  StrokeLine(f.b.page(), 0, 100, 0, 200, 0.5f, {128, 128, 128});  // thin grey, the whole height
  StrokeLine(f.b.page(), 0, 120, 0, 180, 2, {0, 0, 0});           // thick black over the middle
  StrokeLine(f.b.page(), 0, 100, 200, 100, 1, {255, 0, 0}, kDashDash);
  f.Run();
  const CellBorderSet& s = f.Cell(0).borders;
  // Two rules lie on the left side: the grey one runs the full 100 points, the black one 60 of
  // them. The thicker one gives the side its width and colour, even though it is shorter.
  EXPECT_FLOAT_EQ(s.widths[kSideLeft], 2);
  EXPECT_EQ(s.colors[kSideLeft].red, 0);
  // Red 0 alone could also be a side without a rule; alpha 255 shows that a rule was found.
  EXPECT_EQ(s.colors[kSideLeft].alpha, 255);
  EXPECT_EQ(s.dashes[kSideTop], kDashDash);
  EXPECT_EQ(s.colors[kSideTop].red, 255);
  EXPECT_EQ(s.colors[kSideRight].alpha, 0);  // no rule at x = 100
  // The top rule runs from 0 to 200, so it gives both cells their top side.
  EXPECT_EQ(f.Cell(1).borders.colors[kSideTop].red, 255);
}

TEST(BuildFillMap, ManyColoursKeepTheirOwnIndexes) {
  PageBuilder b;
  DrawGroupList shapes;
  for (int i = 0; i < 300; ++i)
    shapes.push_back(FillRect(b.page(), Rect(static_cast<float>(i * 2), 0, 2, 10),
                              {static_cast<double>(i % 256), static_cast<double>(i / 256), 0}));
  FillMap map;
  FillColourList colours;
  ASSERT_TRUE(BuildFillMap(map, colours, shapes, 613, 793));
  EXPECT_EQ(colours.size(), 300u);
  // Shape 299 is painted at x 598 and has red 43, green 1. Shape 43 has the same red but green 0,
  // so an index cut to 8 bits would show up in the checks below.
  const int index = map.At(299 * 2, 5);
  ASSERT_GT(index, 0);
  EXPECT_EQ(colours[static_cast<std::size_t>(index) - 1].red, 299 % 256);
  EXPECT_EQ(colours[static_cast<std::size_t>(index) - 1].green, 1);
  EXPECT_EQ(map.At(-1, 5), 0);  // outside: empty
  EXPECT_EQ(map.At(5, 100000), 0);
}

TEST(BuildFillMap, PointsReadAsPaintedWhereverTheShapesLie) {
  PageBuilder b;
  DrawGroupList shapes;
  // Drawn in this order: a band, a cell painted over its middle, and a fill hanging off the page.
  shapes.push_back(FillRect(b.page(), Rect(100, 300, 200, 40), {10, 10, 10}));
  shapes.push_back(FillRect(b.page(), Rect(150, 310, 20, 10), {20, 20, 20}));
  // Spans x 600 to 650 and y -50 to 10; within 613 by 793 points that leaves x 600 to 612 and y 0
  // to 9.
  shapes.push_back(FillRect(b.page(), Rect(600, -50, 50, 60), {30, 30, 30}));
  FillMap map;
  FillColourList colours;
  ASSERT_TRUE(BuildFillMap(map, colours, shapes, 613, 793));
  ASSERT_EQ(colours.size(), 3u);
  const struct {
    int x, y, index;
  } cases[] = {
      {100, 300, 1}, {299, 339, 1}, {300, 339, 0}, {299, 340, 0},   // the band's corners
      {99, 320, 0},  {150, 310, 2}, {169, 319, 2}, {170, 319, 1},   // the cell over it
      {600, 0, 3},   {612, 9, 3},   {612, 10, 0},  {613, 5, 0},     // cut at the page's edges
      {0, 0, 0},     {400, 600, 0}, {-5, 305, 0},  {120, 5000, 0},  // unpainted and outside
  };
  for (const auto& c : cases) EXPECT_EQ(map.At(c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST(BuildFillMap, AShapeOverTheWholeBoxHidesWhatWasPaintedBefore) {
  PageBuilder b;
  // The map's memory first holds another page's paint; then a small fill, a background over the
  // box of all three and a small fill on it are drawn in this order.
  DrawGroupList earlier{FillRect(b.page(), Rect(0, 0, 100, 100), {9, 9, 9})};
  DrawGroupList shapes{FillRect(b.page(), Rect(20, 20, 10, 10), {10, 10, 10}),
                       FillRect(b.page(), Rect(0, 0, 100, 100), {20, 20, 20}),
                       FillRect(b.page(), Rect(50, 50, 10, 10), {30, 30, 30})};
  FillMap map;
  FillColourList colours;
  ASSERT_TRUE(BuildFillMap(map, colours, earlier, 613, 793));
  ASSERT_TRUE(BuildFillMap(map, colours, shapes, 613, 793));
  // Three and not four: the colour list starts again with each build. The first small fill keeps
  // its entry although the background hides it, so (25, 25) reads 2.
  ASSERT_EQ(colours.size(), 3u);
  const struct {
    int x, y, index;
  } cases[] = {{0, 0, 2}, {25, 25, 2}, {99, 99, 2}, {55, 55, 3}, {60, 55, 2}, {100, 5, 0}};
  for (const auto& c : cases) EXPECT_EQ(map.At(c.x, c.y), c.index) << c.x << "," << c.y;
}

TEST(BuildFillMap, ABoxReadsOneIndexOnlyWhenEveryPointShowsIt) {
  PageBuilder b;
  DrawGroupList shapes;
  // A band with a cell painted over its middle, as in the test above.
  shapes.push_back(FillRect(b.page(), Rect(100, 300, 200, 40), {10, 10, 10}));
  shapes.push_back(FillRect(b.page(), Rect(150, 310, 20, 10), {20, 20, 20}));
  FillMap map;
  FillColourList colours;
  ASSERT_TRUE(BuildFillMap(map, colours, shapes, 613, 793));
  const struct {
    // The ends x1 and y1 are exclusive: 160 to 161 by 315 to 316 is a single point. A result of 0
    // stands for mixed fills, unpainted points and empty boxes alike.
    long long x0, x1, y0, y1;
    int index;
  } cases[] = {
      {100, 300, 300, 310, 1},       {100, 150, 300, 340, 1},  // wholly on the band
      {150, 170, 310, 320, 2},       {160, 161, 315, 316, 2},  // wholly on the cell, one point
      {140, 160, 305, 315, 0},       {100, 301, 300, 310, 0},  // two fills; one point past the band
      {99, 120, 300, 310, 0},        {100, 120, 299, 310, 0},  // reaching outside the map
      {120, 120, 300, 310, 0},       {120, 130, 310, 305, 0},  // no point at all
      {100, 1LL << 40, 300, 310, 0},                           // far beyond any map
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.OneIndexIn(c.x0, c.x1, c.y0, c.y1), c.index)
        << c.x0 << ".." << c.x1 << ", " << c.y0 << ".." << c.y1;
  }
}

TEST(BuildFillMap, AMapUsedAgainReadsAsAFreshOne) {
  PageBuilder b;
  // The first page paints a large box; the second a small one elsewhere, and a third none at all.
  DrawGroupList first{FillRect(b.page(), Rect(0, 0, 600, 700), {10, 10, 10})};
  DrawGroupList second{FillRect(b.page(), Rect(300, 400, 20, 10), {20, 20, 20})};
  DrawGroupList none;
  FillMap kept, fresh;
  FillColourList colours, freshColours;
  ASSERT_TRUE(BuildFillMap(kept, colours, first, 613, 793));
  ASSERT_TRUE(BuildFillMap(kept, colours, second, 613, 793));
  ASSERT_TRUE(BuildFillMap(fresh, freshColours, second, 613, 793));
  EXPECT_EQ(colours.size(), 1u);
  EXPECT_EQ(kept.left, fresh.left);
  EXPECT_EQ(kept.top, fresh.top);
  EXPECT_EQ(kept.width, fresh.width);
  EXPECT_EQ(kept.height, fresh.height);
  // Compares size and contents, so paint or room left over from the 600 by 700 page would fail
  // here.
  EXPECT_EQ(kept.cells, fresh.cells);
  for (const auto& [x, y] : {std::pair{5, 5}, {299, 400}, {300, 400}, {319, 409}, {320, 409}})
    EXPECT_EQ(kept.At(x, y), fresh.At(x, y)) << x << "," << y;
  // A failed build also clears the map: the point painted by the second page reads 0 afterwards.
  EXPECT_FALSE(BuildFillMap(kept, colours, none, 613, 793));
  EXPECT_EQ(kept.At(300, 400), 0);
  EXPECT_EQ(kept.width, 0);
}

TEST(BuildFillMap, NoMapWithoutShapesOrForABogusPage) {
  PageBuilder b;
  DrawGroupList none;
  FillMap map;
  FillColourList colours;
  EXPECT_FALSE(BuildFillMap(map, colours, none, 613, 793));
  DrawGroupList shapes{FillRect(b.page(), Rect(0, 0, 10, 10), {1, 2, 3})};
  for (float size : {1.0e9f, -5.0f, std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(BuildFillMap(map, colours, shapes, size, size)) << size;
    EXPECT_TRUE(map.cells.empty());
  }
  // A shape far outside the page paints nothing and breaks nothing.
  shapes.push_back(FillRect(b.page(), Rect(-1e30f, 1e30f, 1e30f, 5), {1, 2, 3}));
  // The 10 by 10 shape at the origin is still in the list, so there is something to map and the
  // build succeeds.
  EXPECT_TRUE(BuildFillMap(map, colours, shapes, 100, 100));
}

TEST(RemoveMovedWords, MarkedWordsLeaveAndEmptyContainersGo) {
  PageBuilder b;
  nsPDFData::CTextLine* moved = b.RawLine("gone", 10, 10);
  nsPDFData::CTextLine* mixed = b.RawLine("stays twice", 10, 50);
  nsPDFData::AsWord(moved->words.front())->cellMark = nsPDFData::CellMark::kDuplicate;
  nsPDFData::AsWord(mixed->words.back())->cellMark = nsPDFData::CellMark::kDuplicate;
  // Left empty on purpose: the marks are set on the page's own words, so the removal has to work
  // from those.
  BlockList copies(b.page()->arena);
  RemoveMovedWords(copies, b.page()->blocks);
  EXPECT_EQ(DumpPage(b.page(), {.rects = true}),
            "B @10,50 25x12\n P @10,50 25x12\n  L @10,50 25x12 stays\n");
}

TEST(BuildFillMap, ColoursBeyondTheIndexesGiveNoFill) {
  PageBuilder b(400, 400);
  DrawGroupList shapes;
  // At 300 shapes a row, the last one, 69999, lands at (99, 233), well above the extra shape at y
  // 300. The first 65536 colours are all different.
  const int count = 70000;
  for (int i = 0; i < count; ++i) {
    shapes.push_back(FillRect(b.page(),
                              Rect(static_cast<float>(i % 300), static_cast<float>(i / 300), 1, 1),
                              {static_cast<double>(i % 256), static_cast<double>(i / 256), 7}));
  }
  shapes.push_back(
      FillRect(b.page(), Rect(0, 300, 10, 10), {std::numeric_limits<double>::quiet_NaN(), 0, 0}));
  FillMap map;
  FillColourList colours;
  ASSERT_TRUE(BuildFillMap(map, colours, shapes, 401, 401));
  // Index 0 means unpainted and kFillIndexOverflow is shared by colours that got no index, so the
  // usable ones run from 1 to kFillIndexOverflow - 1.
  EXPECT_EQ(colours.size(), static_cast<std::size_t>(kFillIndexOverflow) - 1);
  EXPECT_EQ(map.At(0, 0), 1);
  EXPECT_EQ(map.At((count - 1) % 300, (count - 1) / 300), kFillIndexOverflow);
  EXPECT_EQ(map.At(5, 305),
            kFillIndexOverflow);  // every index in use: the last colour has none either
}

TEST(FillTableCells, CellsFarOutsideThePageGetNoFill) {
  // The cells run from -3e9 to 0 and from 0 to 3e9, beyond what a 32-bit int can hold. The
  // page-sized fill makes sure there is a map to look them up in.
  CellFixture f(Rect(-3e9f, 1e9f, 6e9f, 1e9f), 1, 2);
  f.shapes.push_back(FillRect(f.b.page(), Rect(0, 0, 612, 792), {200, 220, 255}));
  f.Run();
  EXPECT_EQ(f.Cell(0).fillAlpha, 0);
  EXPECT_EQ(f.Cell(1).fillAlpha, 0);
}
