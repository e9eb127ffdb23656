// Cutting a wide table into bands of columns. The fewest bands are made that keep each within
// the limit; each cut goes where the fewest cells cross it, among the places that leave the
// bands after it room for the rest, and nearest an even share of the columns where several tie,
// so that a table of joined heading cells is cut between its groups where it can be.
#include "model/table_bands.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using nsPDFData::CLogicTable;

namespace {

int ColumnCount(const CLogicTable& table) {
  return std::max(static_cast<int>(table.colBounds.size()) - 1, 0);
}

// For each grid column c (1-based), how many cells a cut after it would pass through.
std::vector<int> CellsCrossingCuts(const CLogicTable& table, int columns) {
  std::vector<int> crossing(static_cast<std::size_t>(columns) + 1, 0);
  for (const auto& cell : table.cells) {
    if (cell == nullptr) continue;
    const int first = std::max(cell->firstCol, 1);
    const int last = std::min(cell->lastCol, columns);
    for (int c = first; c < last; ++c) ++crossing[static_cast<std::size_t>(c)];
  }
  return crossing;
}

// The last grid column of each band, left to right.
std::vector<int> BandEnds(const CLogicTable& table, int maxColumns) {
  const int columns = ColumnCount(table);
  const int bands = (columns + maxColumns - 1) / maxColumns;
  const std::vector<int> crossing = CellsCrossingCuts(table, columns);
  std::vector<int> ends;
  int start = 1;
  for (int band = 1; band < bands; ++band) {
    const int bandsLeft = bands - band + 1;  // this one included
    const int remaining = columns - start + 1;
    const int evenEnd = start - 1 + (remaining + bandsLeft - 1) / bandsLeft;
    // No wider than the limit, and leaving no more than the later bands can hold.
    const int latest = start + maxColumns - 1;
    const int earliest = std::max(start, columns - (bandsLeft - 1) * maxColumns);
    int best = std::clamp(evenEnd, earliest, latest);
    for (int end = earliest; end <= latest; ++end) {
      const auto cost = [&](int e) {
        return std::pair{crossing[static_cast<std::size_t>(e)], std::abs(e - evenEnd)};
      };
      if (cost(end) < cost(best)) best = end;
    }
    ends.push_back(best);
    start = best + 1;
  }
  ends.push_back(columns);
  return ends;
}

// The band of grid columns first..last: the table's rows, the cells over those columns clipped
// to them, the text of each cell only in the band where the cell starts.
std::unique_ptr<CLogicTable> Band(const CLogicTable& table, int first, int last) {
  const int columns = ColumnCount(table);
  auto band = std::make_unique<CLogicTable>();
  const float left =
      first == 1 ? table.rect.x : table.colBounds[static_cast<std::size_t>(first - 1)];
  const float right =
      last == columns ? RightOf(table.rect) : table.colBounds[static_cast<std::size_t>(last)];
  band->rect = RectF{left, table.rect.y, right - left, table.rect.height};
  band->rowBounds = table.rowBounds;
  band->colBounds.assign(table.colBounds.begin() + (first - 1), table.colBounds.begin() + last + 1);
  band->ruleWidth = table.ruleWidth;
  for (const auto& cell : table.cells) {
    if (cell == nullptr || cell->lastCol < first || cell->firstCol > last) continue;
    std::unique_ptr<CLogicCell> piece = cell->CopyWithoutContent();
    piece->firstCol = std::max(cell->firstCol, first) - first + 1;
    piece->lastCol = std::min(cell->lastCol, last) - first + 1;
    if (cell->firstCol >= first) piece->content = cell->content;
    band->cells.push_back(std::move(piece));
  }
  return band;
}

}  // namespace

bool NeedsColumnBands(const CLogicTable& table, int maxColumns) {
  return maxColumns > 0 && ColumnCount(table) > maxColumns;
}

std::vector<std::unique_ptr<CLogicTable>> SplitIntoColumnBands(const CLogicTable& table,
                                                               int maxColumns) {
  std::vector<std::unique_ptr<CLogicTable>> bands;
  if (!NeedsColumnBands(table, maxColumns)) return bands;
  int first = 1;
  for (int last : BandEnds(table, maxColumns)) {
    bands.push_back(Band(table, first, last));
    first = last + 1;
  }
  return bands;
}
