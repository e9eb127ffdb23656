/*
 * Checks how a page's pending table areas turn into tables, either as blocks in the flow or as
 * floating items, and how the font sizes inside a table are evened. The tests build pages and
 * tables in memory, run the function under test and read blocks, floating items or cell words
 * back. Both placing functions empty the page's list of table areas.
 */
#include <gtest/gtest.h>

#include "layout/flow/table_placement.h"
#include "layout/kit/layout_kit.h"

using namespace kit;

TEST(PlaceTablesInFlow, EachTableBecomesABlockAndTheAreasAreFreed) {
  PageBuilder b;
  b.RawLine("text", 72, 50);
  for (float y : {100.0f, 200.0f, 300.0f}) b.TableArea(Rect(72, y, 100, 40));
  PlaceTablesInFlow(b.page(), TableWordSizes::kAsRead);
  EXPECT_TRUE(b.page()->tableAreas.empty());
  EXPECT_EQ(DumpPage(b.page(), {.rects = true}),
            "B @72,50 20x12\n P @72,50 20x12\n  L @72,50 20x12 text\n"
            "B @72,100 100x40\n P @72,100 100x40\n  T 2x2 @72,100 100x40\n"
            "B @72,200 100x40\n P @72,200 100x40\n  T 2x2 @72,200 100x40\n"
            "B @72,300 100x40\n P @72,300 100x40\n  T 2x2 @72,300 100x40\n");
  auto* table = nsPDFData::AsLine(nsPDFData::AsLine(b.page()->blocks.back())->children.front())
                    ->children.front();
  EXPECT_EQ(nsPDFData::AsTable(table)->firstItemNo, 65535);
  PlaceTablesInFlow(b.page(), TableWordSizes::kAsRead);  // nothing left to place
  // One text block and three tables: a second pass that placed the areas again would give 7.
  EXPECT_EQ(b.page()->blocks.size(), 4u);
}

TEST(PlaceTablesAsFloating, TablesFloatWithAZeroRectangle) {
  PageBuilder b;
  b.TableArea(Rect(72, 100, 100, 40));
  PlaceTablesAsFloating(b.page());
  ASSERT_EQ(b.page()->floatItems.size(), 1u);
  EXPECT_FLOAT_EQ(b.page()->floatItems[0]->rect.width, 0);
  EXPECT_EQ(b.page()->floatItems[0]->rotation, 0);
  EXPECT_TRUE(b.page()->tableAreas.empty());
}

TEST(EvenTableFontSizes, MostFrequentWholeSizeWinsTiesToTheSmaller) {
  nsPDFData::CLogicTable* table(MakeTable(Rect(0, 0, 100, 100), 2, 2));
  // Whole sizes drop the fraction: 9.6 and 9.8 count as 9, 10.2 and 10.4 as 10. Two against two is
  // a tie, so 9 wins; rounding to the nearest would make all four 10.
  float sizes[] = {9.6f, 9.8f, 10.2f, 10.4f};
  for (int i = 0; i < 4; ++i)
    SetCellLine(table, i / 2 + 1, i % 2 + 1, MakeLine({MakeWord("x", 0, 0, 0, {sizes[i]})}));
  EvenTableFontSizes(table);
  for (const auto& cell : table->cells) {
    auto* line = nsPDFData::AsLine(nsPDFData::AsLine(cell->content.get())->children.front());
    EXPECT_FLOAT_EQ(nsPDFData::AsWord(line->words.front())->format.size, 9);
  }
  nsPDFData::CLogicTable* empty(MakeTable(Rect(0, 0, 100, 100), 1, 1));
  EvenTableFontSizes(empty);  // no words, nothing to set
}
