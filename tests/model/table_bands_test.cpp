// Cutting a table too wide for a word processor into bands of its columns.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/table_bands.h"
#include "model/text_line.h"

using nsPDFData::CLogicTable;
using nsPDFData::CTextLine;

namespace {

// A table of one row over `columns` columns 10 points wide, from x = 100.
std::unique_ptr<CLogicTable> RowOfColumns(int columns) {
  auto table = std::make_unique<CLogicTable>();
  for (int c = 0; c <= columns; ++c) table->colBounds.push_back(100.0f + 10.0f * c);
  table->rowBounds = {0, 20};
  table->rect = RectF{100, 0, 10.0f * columns, 20};
  return table;
}

CLogicCell& AddCell(CLogicTable& table, int firstCol, int lastCol, CTextLine* content) {
  auto cell = std::make_unique<CLogicCell>();
  cell->firstRow = cell->lastRow = 1;
  cell->firstCol = firstCol;
  cell->lastCol = lastCol;
  cell->fillAlpha = 255;
  cell->fillRed = 10.0 * firstCol;
  cell->content = content;
  table.cells.push_back(std::move(cell));
  return *table.cells.back();
}

}  // namespace

TEST(TableBands, ATableWithinTheLimitIsNotCut) {
  auto table = RowOfColumns(kWordProcessorMaxColumns);
  EXPECT_FALSE(NeedsColumnBands(*table));
  EXPECT_TRUE(SplitIntoColumnBands(*table).empty());
  EXPECT_TRUE(NeedsColumnBands(*RowOfColumns(kWordProcessorMaxColumns + 1)));
}

TEST(TableBands, CutsGoWhereFewestCellsCrossAndACrossedCellKeepsItsTextWhereItStarts) {
  // Ten columns in bands of at most four: three bands. A cell over columns 3-5 crosses the even
  // cut (after 4) and the one after 3, so the first cut goes after 2; the second cut can only go
  // after 6, through the cell over columns 6-7.
  auto table = RowOfColumns(10);
  CTextLine heading(nsPDFData::kTextParagraph), wide(nsPDFData::kTextParagraph);
  AddCell(*table, 1, 2, nullptr);
  AddCell(*table, 3, 5, &heading);
  AddCell(*table, 6, 7, &wide);
  AddCell(*table, 8, 10, nullptr);

  const auto bands = SplitIntoColumnBands(*table, 4);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0]->colBounds, (std::vector<float>{100, 110, 120}));
  EXPECT_EQ(bands[1]->colBounds, (std::vector<float>{120, 130, 140, 150, 160}));
  EXPECT_EQ(bands[2]->colBounds, (std::vector<float>{160, 170, 180, 190, 200}));
  for (const auto& band : bands) {
    EXPECT_EQ(band->rowBounds, table->rowBounds);
    EXPECT_FLOAT_EQ(band->rect.x, band->colBounds.front());
    EXPECT_FLOAT_EQ(RightOf(band->rect), band->colBounds.back());
  }

  // The second band: the heading whole, then the first piece of the wide cell, with its text.
  ASSERT_EQ(bands[1]->cells.size(), 2u);
  const CLogicCell& headingPiece = *bands[1]->cells[0];
  EXPECT_EQ(headingPiece.firstCol, 1);
  EXPECT_EQ(headingPiece.lastCol, 3);
  EXPECT_EQ(headingPiece.content.get(), &heading);
  const CLogicCell& wideStart = *bands[1]->cells[1];
  EXPECT_EQ(wideStart.firstCol, 4);
  EXPECT_EQ(wideStart.lastCol, 4);
  EXPECT_EQ(wideStart.content.get(), &wide);

  // The third band: the rest of the wide cell, framed and filled as the cell is, without text.
  ASSERT_EQ(bands[2]->cells.size(), 2u);
  const CLogicCell& wideRest = *bands[2]->cells[0];
  EXPECT_EQ(wideRest.firstCol, 1);
  EXPECT_EQ(wideRest.lastCol, 1);
  EXPECT_EQ(wideRest.content.get(), nullptr);
  EXPECT_DOUBLE_EQ(wideRest.fillRed, 60.0);
  EXPECT_EQ(bands[2]->cells[1]->firstCol, 2);
  EXPECT_EQ(bands[2]->cells[1]->lastCol, 4);
}

TEST(TableBands, EveryBandStaysWithinTheLimitAndEveryColumnIsInOne) {
  for (int columns : {64, 126, 127, 300}) {
    auto table = RowOfColumns(columns);
    // One cell over all columns crosses every cut: the bands then share the columns evenly.
    AddCell(*table, 1, columns, nullptr);
    const auto bands = SplitIntoColumnBands(*table);
    const std::size_t expected =
        (columns + kWordProcessorMaxColumns - 1) / kWordProcessorMaxColumns;
    ASSERT_EQ(bands.size(), expected) << columns;
    int total = 0;
    for (const auto& band : bands) {
      const int width = static_cast<int>(band->colBounds.size()) - 1;
      EXPECT_LE(width, kWordProcessorMaxColumns) << columns;
      EXPECT_GE(width, columns / static_cast<int>(expected) - 1) << columns;
      ASSERT_EQ(band->cells.size(), 1u);
      EXPECT_EQ(band->cells[0]->lastCol, width);
      total += width;
    }
    EXPECT_EQ(total, columns);
    EXPECT_FLOAT_EQ(bands.front()->colBounds.front(), 100.0f);
    EXPECT_FLOAT_EQ(bands.back()->colBounds.back(), 100.0f + 10.0f * columns);
  }
}
