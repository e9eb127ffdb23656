// Stacks the grid tables of several pages into one: the column boundaries take the widest
// column of any page, each page's rows follow the last one's with a filler row between pages, and
// the piece numbers of later pages move past those of earlier ones. A page whose first table goes
// on from the page before joins it without the filler row, its repeated header rows left out.
#include "model/text_grid.h"

#include <algorithm>

namespace {

// Height (points) of each row boundary of a stacked table; the boundaries only order the rows.
constexpr float kMergedRowStep = 8.38f;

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

GridTable MergePageTables(const std::vector<GridTable>& tables) {
  GridTable merged;
  merged.merged = true;
  const bool anyShown = std::any_of(tables.begin(), tables.end(),
                                    [](const GridTable& t) { return !t.shown.empty(); });
  if (!anyShown) return merged;
  std::size_t boundaryCount = 0;
  for (const GridTable& t : tables) boundaryCount = std::max(boundaryCount, t.columnBounds.size());
  merged.columnBounds.assign(boundaryCount, 0.0f);
  for (std::size_t c = 1; c < boundaryCount; ++c) {
    float widest = 0;
    for (const GridTable& t : tables) {
      if (c < t.columnBounds.size()) {
        widest = std::max(widest, t.columnBounds[c] - t.columnBounds[c - 1]);
      }
    }
    merged.columnBounds[c] = merged.columnBounds[c - 1] + widest;
  }
  const std::size_t columns = boundaryCount - 1;
  auto addRow = [&](std::vector<int> row) {
    merged.rowBounds.push_back(merged.rowBounds.empty() ? 0.0f
                                                        : merged.rowBounds.back() + kMergedRowStep);
    merged.grid.push_back(std::move(row));
  };
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const GridTable& table = tables[t];
    const int offset = static_cast<int>(merged.shown.size());
    merged.shown.insert(merged.shown.end(), table.shown.begin(), table.shown.end());
    const std::size_t skipped = RepeatedRows(table);
    for (std::size_t r = skipped; r < table.grid.size(); ++r) {
      const std::vector<int>& pageRow = table.grid[r];
      std::vector<int> row(columns, kGridFillerCell);
      for (std::size_t c = 0; c < pageRow.size() && c < columns; ++c) {
        row[c] = pageRow[c] > 0 ? pageRow[c] + offset : pageRow[c];
      }
      addRow(std::move(row));
    }
    if (t + 1 < tables.size() && !merged.rowBounds.empty() && !GoesOn(tables[t + 1])) {
      addRow(std::vector<int>(columns, kGridFillerCell));
    }
  }
  return merged;
}
