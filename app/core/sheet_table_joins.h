#pragma once
// Tables that go on over a page break, joined on a sheet that holds the whole document. A table
// too long for its page is often printed on at the top of the next page under the same header
// rows. When the last table at the foot of one page and the first table at the head of the next
// have the same columns at the same places, and the next one's first rows repeat the other's
// header rows text for text, the next table is marked to go on from the other: the sheet writers
// then write its rows directly under it and leave the repeated rows out. Only the page model is
// read and marked.
//
// Tables read from the text's positions while a page's sheet grid is built (the data-structure
// method's tables without rules) are joined the same way, read from the grid: their columns'
// places are where their first rows' cells start.
//
// A table at the head of a page with the same columns but no repeated header stays apart: two
// tables of one layout, each with its own heading row, may follow each other over a page break,
// and joining them would turn the second heading into a row of figures.
#include <optional>
#include <vector>

#include "foundation/wstring.h"
#include "model/logic_table.h"
#include "model/text_grid.h"
#include "model/text_page.h"

// The first rows of a table as compared with the next page's: each slot's text, a slot covered
// by a merged cell marked as such; and for each count of leading rows, whether no cell reaches
// below them.
struct TableHead {
  std::vector<float> colBounds;
  int rows = 0;
  std::vector<std::vector<WString>> slots;  // the leading rows, slot by slot
  std::vector<bool> closedAfter;            // [k]: no cell crosses the bound under row k + 1
};

// The head of `table`: its first `count` rows at most.
TableHead ReadTableHead(const nsPDFData::CLogicTable& table, int count);

// The head of the table read from the text that `grid`'s rows from `firstRow` show (`edge`): its
// first `count` rows at most, its columns' bounds where the cells of its first rows start (a
// column empty in all of those rows leaves the bounds unknown: empty).
TableHead ReadGridTableHead(const GridTable& grid, const GridEdgeTable& edge, int firstRow,
                            int count);

// How many leading rows of `below` repeat the header of `above`: 0 when the columns differ (in
// count, or in place by more than a few points), when no leading row repeats, or when a merged
// cell reaches from the repeated rows into the rows under them. Each table keeps at least one
// row of its own.
int RepeatedHeaderRows(const TableHead& above, const TableHead& below);

class SheetTableJoins {
 public:
  // Marks the first table of `page` (page `number` of the document) when it goes on from the
  // last table of the page given just before, and remembers this page's last table for the next.
  void MarkPage(nsPDFData::CTextPage& page, int number);

 private:
  // The last table of the page before: its head, and whether the page's sheet grid ends with it.
  struct FootTable {
    TableHead head;
    bool endsGrid = false;
  };
  std::optional<FootTable> foot_;
  // The head of the table read from the text that the page before's grid ends with.
  std::optional<TableHead> gridFoot_;
  int footPage_ = 0;
};
