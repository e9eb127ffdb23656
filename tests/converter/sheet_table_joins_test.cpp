// How many leading rows of a table on the next page repeat the header of the table above: rows
// equal text for text under columns at the same places, a merged cell reaching out of them
// ending the repeat, and each table keeping a row of its own. Tables read from the text are
// compared from a page's sheet grid, their columns placed where their first rows' cells start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/sheet_table_joins.h"
#include "foundation/text.h"
#include "model/node_arena.h"
#include "model/text_grid.h"
#include "model/text_word.h"

namespace {

using nsPDFData::NodeArena;
using Rows = std::vector<std::vector<std::string>>;

// A table of `rows` under columns at `columns`; a slot "^" is covered by the cell above it.
nsPDFData::CLogicTable* MakeTable(NodeArena& arena, const std::vector<float>& columns,
                                  const Rows& rows) {
  auto* table = arena.Make<nsPDFData::CLogicTable>();
  table->colBounds = columns;
  for (std::size_t r = 0; r <= rows.size(); ++r)
    table->rowBounds.push_back(18.0f * static_cast<float>(r));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == "^") {
        for (auto& cell : table->cells) {
          if (cell->firstCol == static_cast<int>(c) + 1 && cell->lastRow == static_cast<int>(r))
            cell->lastRow += 1;
        }
        continue;
      }
      auto cell = std::make_unique<CLogicCell>();
      cell->firstRow = cell->lastRow = static_cast<int>(r) + 1;
      cell->firstCol = cell->lastCol = static_cast<int>(c) + 1;
      if (!rows[r][c].empty()) {
        auto* line = arena.Make<nsPDFData::CTextLine>(nsPDFData::kTextLine);
        auto* word = arena.Make<nsPDFData::CTextWord>();
        word->text = Utf8ToWide(rows[r][c]);
        line->words.push_back(word);
        cell->content = line;
      }
      table->cells.push_back(std::move(cell));
    }
  }
  return table;
}

const std::vector<float> kColumns = {66, 194, 324, 454};
const Rows kAbove = {{"Station", "Species", "Count"},
                     {"Site", "Name", "Birds"},
                     {"Cedar", "Raven", "14"},
                     {"Granite", "Heron", "7"}};

// A case of two tables, one ending a page and one beginning the next, and how many header rows
// the second repeats.
struct HeadCase {
  const char* name;
  Rows above;
  Rows below;
  std::vector<float> belowColumns;
  int repeated;
};

// The cases both kinds of table share, their second table's columns where the first's are.
std::vector<HeadCase> SharedHeadCases(const std::vector<float>& columns) {
  return {
      {"one header row",
       kAbove,
       {{"Station", "Species", "Count"}, {"Quarry", "Gull", "3"}},
       columns,
       1},
      {"two header rows",
       kAbove,
       {{"Station", "Species", "Count"}, {"Site", "Name", "Birds"}, {"Quarry", "Gull", "3"}},
       columns,
       2},
      {"no header repeated",
       kAbove,
       {{"Quarry", "Gull", "3"}, {"Meadow", "Lark", "21"}},
       columns,
       0},
  };
}

TEST(SheetTableJoins, RepeatedHeaderRowsAreCountedWhereTheTablesAgree) {
  std::vector<HeadCase> cases = SharedHeadCases(kColumns);
  cases.insert(
      cases.end(),
      {
          {"columns a little off",
           kAbove,
           {{"Station", "Species", "Count"}, {"Quarry", "Gull", "3"}},
           {67, 195, 323, 455},
           1},
          {"columns elsewhere",
           kAbove,
           {{"Station", "Species", "Count"}, {"Quarry", "Gull", "3"}},
           {66, 180, 300, 454},
           0},
          {"a merged cell reaches below the repeat",
           {{"Station", "Species", "Count"}, {"^", "Raven", "14"}, {"Granite", "Heron", "7"}},
           {{"Station", "Species", "Count"}, {"^", "Gull", "3"}, {"Meadow", "Lark", "21"}},
           kColumns,
           0},
          {"empty rows repeat nothing",
           {{"", "", ""}, {"Cedar", "Raven", "14"}},
           {{"", "", ""}, {"Quarry", "Gull", "3"}},
           kColumns,
           0},
          {"each table keeps a row",
           {{"Station", "Species", "Count"}, {"Cedar", "Raven", "14"}},
           {{"Station", "Species", "Count"}, {"Cedar", "Raven", "14"}},
           kColumns,
           1},
      });
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    NodeArena arena;
    const TableHead above = ReadTableHead(*MakeTable(arena, kColumns, c.above), 4);
    const TableHead below = ReadTableHead(*MakeTable(arena, c.belowColumns, c.below), 4);
    EXPECT_EQ(RepeatedHeaderRows(above, below), c.repeated);
  }
}

// A grid of the rows of a table read from the text, after `before` rows of other text; each cell
// text stands at its column's x, 9 points wide a letter; "" leaves the slot empty.
GridTable MakeGrid(int before, const std::vector<float>& columns, const Rows& rows,
                   GridEdgeTable& edge) {
  GridTable grid;
  const std::size_t width = columns.size();
  for (int r = 0; r < before; ++r) {
    grid.shown.push_back(GridPiece{RectF{10, 10.0f * static_cast<float>(r), 300, 10}, {}, false});
    std::vector<int> row(width, kGridFillerCell);
    row.front() = static_cast<int>(grid.shown.size());
    grid.grid.push_back(row);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<int> row(width, kGridEmptyCell);
    for (std::size_t c = 0; c < rows[r].size() && c < width; ++c) {
      if (rows[r][c].empty()) continue;
      const RectF rect{columns[c], 100.0f + 14.0f * static_cast<float>(r),
                       9.0f * static_cast<float>(rows[r][c].size()), 10};
      GridPiece piece{rect, {GridLine{rect, {GridWord{Utf8ToWide(rows[r][c]), rect, {}}}}}, false};
      grid.shown.push_back(std::move(piece));
      row[c] = static_cast<int>(grid.shown.size());
    }
    grid.grid.push_back(row);
  }
  edge = GridEdgeTable{RectF{}, static_cast<int>(rows.size()), static_cast<int>(width),
                       GridTableOrigin::kReadFromText};
  return grid;
}

TEST(SheetTableJoins, TablesReadFromTheTextAreComparedFromTheirGrids) {
  const std::vector<float> columns = {72, 200, 330};
  const std::vector<float> moved = {72, 215, 330};
  std::vector<HeadCase> cases = SharedHeadCases(columns);
  cases.insert(cases.end(),
               {
                   {"header moved",
                    kAbove,
                    {{"Station", "Species", "Count"}, {"Quarry", "Gull", "3"}},
                    moved,
                    0},
                   {"an empty heading slot takes the next row's place",
                    {{"", "Species", "Count"}, {"Cedar", "Raven", "14"}},
                    {{"", "Species", "Count"}, {"Cedar", "Gull", "3"}, {"Meadow", "Lark", "21"}},
                    columns,
                    1},
                   {"a column empty in every leading row leaves the places unknown",
                    {{"Station", "Species", ""}, {"Cedar", "Raven", ""}},
                    {{"Station", "Species", ""}, {"Quarry", "Gull", ""}},
                    columns,
                    0},
               });
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(c.name);
    GridEdgeTable aboveEdge, belowEdge;
    // The table above ends its page's grid under a line of prose; the one below begins its own.
    const GridTable aboveGrid = MakeGrid(1, columns, c.above, aboveEdge);
    const GridTable belowGrid = MakeGrid(0, c.belowColumns, c.below, belowEdge);
    const TableHead above = ReadGridTableHead(aboveGrid, aboveEdge, 1, 4);
    const TableHead below = ReadGridTableHead(belowGrid, belowEdge, 0, 4);
    EXPECT_EQ(RepeatedHeaderRows(above, below), c.repeated);
  }
}

}  // namespace
