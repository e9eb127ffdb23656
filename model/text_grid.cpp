// Stacks the grid tables of several pages into one, page by page: each page's rows follow the last
// one's with a filler row between pages, and the stack is as wide as its widest page. A page whose
// first table goes on from the page before joins it without the filler row, its repeated header
// rows left out.
#include "model/text_grid.h"

#include <algorithm>

namespace {

bool GoesOn(const GridTable& table) {
  return table.continuation.join == SheetJoin::kContinuesAbove;
}

// The first rows of a page's grid that repeat the header of the table it goes on from.
std::size_t RepeatedRows(const GridTable& table) {
  if (!GoesOn(table) || table.continuation.repeatedHeaderRows < 0) return 0;
  return std::min(static_cast<std::size_t>(table.continuation.repeatedHeaderRows),
                  table.grid.size());
}

}  // namespace

GridStacker::Placement GridStacker::Add(const GridTable& page) {
  Placement placement;
  placement.fillerFirst = rows_ > 0 && !GoesOn(page);
  if (placement.fillerFirst) ++rows_;
  placement.firstPageRow = RepeatedRows(page);
  placement.firstStackRow = rows_;
  rows_ += static_cast<int>(page.grid.size() - placement.firstPageRow);
  columns_ = std::max(columns_, static_cast<int>(page.columnBounds.size()) - 1);
  anyShown_ = anyShown_ || !page.shown.empty();
  return placement;
}
