// The cell grid of the data-structure sheet path: lines cut into pieces at wide gaps, pieces
// placed in rows and columns by their edges, floating objects as one piece, and the grid left on
// the page for the sheet writers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/text.h"
#include "layout/tables/sheet_grid.h"
#include "model/logic_table.h"
#include "model/node_arena.h"
#include "model/text_line.h"
#include "model/text_page.h"
#include "model/text_word.h"
#include "sheet_page_fixture.h"

using nsPDFData::CLogicTable;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

using namespace sheet_fixture;

TEST(SheetGrid, AGapWiderThanMostOfTheFontSizeCutsTheLine) {
  struct Case {
    float gap;
    std::size_t pieces;
  };
  // Two 10 pt words: a gap of 12 points is wider than 8, one of 8 is not.
  for (const Case c : {Case{12, 2}, Case{8, 1}, Case{8.5f, 2}}) {
    SCOPED_TRACE(c.gap);
    auto page = MakePage();
    CTextLine& line = AddRow(*page, 100, {{"one", 50}, {"two", 80 + c.gap}});
    const std::vector<GridPiece> pieces = SplitLineIntoPieces(line);
    ASSERT_EQ(pieces.size(), c.pieces);
    if (c.pieces == 1) {
      EXPECT_FLOAT_EQ(pieces[0].rect.width, line.rect.width);
      EXPECT_EQ(pieces[0].lines[0].words.size(), 2u);
    } else {
      EXPECT_FLOAT_EQ(pieces[1].rect.x, 80 + c.gap);
      EXPECT_FLOAT_EQ(pieces[1].rect.width, 30);
      EXPECT_FLOAT_EQ(pieces[1].rect.y, 100);
    }
  }
}

TEST(SheetGrid, PiecesWithoutTextHaveTheRectanglesOfCopiedOnes) {
  // Cut and uncut lines, and a region that takes only some of their pieces.
  auto page = MakePage();
  AddRow(*page, 100, {{"one", 50}, {"two", 80}});
  AddRow(*page, 130, {{"left", 50}, {"right", 200}, {"far", 400}});
  for (const RectF region : {page->rect, RectF{0, 120, 300, 40}}) {
    const std::vector<GridPiece> copied = CollectPagePieces(*page, region);
    const std::vector<GridPiece> bare = CollectPagePieces(*page, region, PieceText::kRectsOnly);
    ASSERT_EQ(bare.size(), copied.size());
    for (std::size_t i = 0; i < bare.size(); ++i) {
      EXPECT_FLOAT_EQ(bare[i].rect.x, copied[i].rect.x);
      EXPECT_FLOAT_EQ(bare[i].rect.y, copied[i].rect.y);
      EXPECT_FLOAT_EQ(bare[i].rect.width, copied[i].rect.width);
      EXPECT_FLOAT_EQ(bare[i].rect.height, copied[i].rect.height);
      EXPECT_TRUE(bare[i].lines.empty());
      EXPECT_FALSE(copied[i].lines.empty());
    }
  }
}

TEST(SheetGrid, RowsByBottomEdgesAndColumnsByRightEdges) {
  auto page = MakePage();
  // A heading alone in its row reaching past the first column, then a table whose amounts are
  // right-aligned (their right edges meet at 300).
  AddRow(*page, 50, {{"Quarterly", 40}}, 150);
  AddRow(*page, 80, {{"North", 40}, {"12.5", 270}});
  AddRow(*page, 100, {{"South", 40}, {"1234.75", 250}}, 50);
  AddRow(*page, 120, {{"West", 40}, {"7", 290}}, 10);
  const GridTable table = BuildPageTable(*page);
  EXPECT_EQ(CellTexts(table),
            (Texts{{"Quarterly", ""}, {"North", "12.5"}, {"South", "1234.75"}, {"West", "7"}}));
  EXPECT_EQ(table.rowBounds, (std::vector<float>{50, 60, 90, 110, 130}));
  // The heading joins the first column, whose boundary is its leftmost-ending piece, without
  // widening it: the amounts keep their own column.
  EXPECT_EQ(table.columnBounds, (std::vector<float>{40, 50, 300}));
}

TEST(SheetGrid, OverlapsDecideWhoSharesARow) {
  // Exactly a tenth of the first piece's height in common is not enough for one row.
  EXPECT_EQ(CellTexts(BuildTableFromPieces([] {
              auto page = MakePage();
              AddRow(*page, 100, {{"a", 40}});
              AddRow(*page, 109, {{"b", 200}});
              return CollectPagePieces(*page, page->rect);
            }())),
            (Texts{{"a", ""}, {"", "b"}}));
  // Pieces side by side at the same height but overlapping a third horizontally: two rows.
  auto page = MakePage();
  AddRow(*page, 100, {{"left", 40}}, 30);
  AddRow(*page, 101, {{"right", 60}}, 30);
  const GridTable table = BuildPageTable(*page);
  EXPECT_EQ(table.Rows(), 2);
}

TEST(SheetGrid, EqualEdgesKeepPageOrder) {
  // Two lines with the same bottom edge and the same right edge: the first on the page leads.
  auto page = MakePage();
  AddRow(*page, 100, {{"first", 40}});
  AddRow(*page, 100, {{"second", 400}});
  AddRow(*page, 140, {{"below", 40}});
  const GridTable table = BuildPageTable(*page);
  EXPECT_EQ(CellTexts(table), (Texts{{"first", "second"}, {"below", ""}}));
}

TEST(SheetGrid, APieceMostlyOffThePageIsDropped) {
  auto page = MakePage(200, 200);
  AddRow(*page, 100, {{"in", 20}});
  AddRow(*page, 150, {{"out", 180}}, 60);
  EXPECT_EQ(CellTexts(BuildPageTable(*page)), (Texts{{"in"}}));
  EXPECT_FALSE(IsInRegion(Rect(0, 0, 200, 200), Rect(10, 10, 0, 5)));
  EXPECT_FALSE(IsInRegion(Rect(0, 0, 0.5f, 200), Rect(0, 10, 0.2f, 5)));
}

TEST(SheetGrid, AFloatingTableGivesOnlyItsOwnLines) {
  auto page = MakePage();
  auto* item = TestArena().Make<CFloatItem>();
  auto* table = TestArena().Make<CLogicTable>();
  table->rect = Rect(300, 100, 100, 40);
  item->object = table;
  CTextLine& line = AddChild(*table, nsPDFData::kTextLine, Rect(300, 100, 100, 10));
  AddWord(line, "own", Rect(300, 100, 20, 10), 10);
  CTextLine& paragraph =
      AddChild(*table, nsPDFData::kTextFormattedParagraph, Rect(300, 120, 100, 10));
  CTextLine& inner = AddChild(paragraph, nsPDFData::kTextLine, Rect(300, 120, 100, 10));
  AddWord(inner, "nested", Rect(300, 120, 30, 10), 10);
  page->floatItems.push_back(item);
  const std::vector<GridPiece> pieces = CollectPagePieces(*page, page->rect);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].lines.size(), 1u);
  EXPECT_EQ(pieces[0].lines[0].words[0].text, u"own");
}

TEST(SheetGrid, ThePageCarriesItsGridAndABarePageAnEmptyOne) {
  auto page = MakePage();
  AddRow(*page, 100, {{"a", 40}, {"b", 200}});
  AddTextBox(*page, Rect(40, 300, 100, 10), "boxed");
  BuildPageTextGrid(*page);
  ASSERT_NE(page->textGrid, nullptr);
  // One line cut at a wide gap is no table: the page's grid holds it as one line, the text box
  // below it as a cell of its own.
  EXPECT_EQ(CellTexts(*page->textGrid), (Texts{{"a b"}, {"boxed"}}));
  EXPECT_TRUE(page->textGrid->shown[page->textGrid->grid[1][0] - 1].floating);
  // The words are copies: the grid outlives the page's text.
  page->blocks.clear();
  EXPECT_EQ(page->textGrid->shown[0].lines[0].words[0].text, u"a");
  auto bare = MakePage();
  BuildPageTextGrid(*bare);
  ASSERT_NE(bare->textGrid, nullptr);
  EXPECT_EQ(bare->textGrid->Rows(), 0);
}

}  // namespace
