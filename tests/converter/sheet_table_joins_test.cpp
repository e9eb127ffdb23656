// How many leading rows of a table on the next page repeat the header of the table above: rows
// equal text for text under columns at the same places, a merged cell reaching out of them
// ending the repeat, and each table keeping a row of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/sheet_table_joins.h"
#include "foundation/text.h"
#include "model/node_arena.h"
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

TEST(SheetTableJoins, RepeatedHeaderRowsAreCountedWhereTheTablesAgree) {
  struct Case {
    const char* name;
    Rows above;
    Rows below;
    std::vector<float> belowColumns;
    int repeated;
  };
  const Case cases[] = {
      {"one header row",
       kAbove,
       {{"Station", "Species", "Count"}, {"Quarry", "Gull", "3"}},
       kColumns,
       1},
      {"two header rows",
       kAbove,
       {{"Station", "Species", "Count"}, {"Site", "Name", "Birds"}, {"Quarry", "Gull", "3"}},
       kColumns,
       2},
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
      {"no header repeated",
       kAbove,
       {{"Quarry", "Gull", "3"}, {"Meadow", "Lark", "21"}},
       kColumns,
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodeArena arena;
    const TableHead above = ReadTableHead(*MakeTable(arena, kColumns, c.above), 4);
    const TableHead below = ReadTableHead(*MakeTable(arena, c.belowColumns, c.below), 4);
    EXPECT_EQ(RepeatedHeaderRows(above, below), c.repeated);
  }
}

}  // namespace
