// Merges the columns that reading the text grid by right edges split, deciding from the whole
// table rather than row by row. A column of a few pieces whose rows its neighbour leaves empty
// (and that share no row with it) holds the same column's other cells: typically the heading,
// printed from the column's left edge, above figures printed to its right edge. It joins the
// neighbour to its right when that one qualifies, else the one to its left.
#include "layout/tables/column_merging.h"

#include <algorithm>

namespace {

// A column holding at most this share of its neighbour's pieces may be part of the neighbour.
constexpr float kThinColumnShare = 0.5f;

struct ColumnFacts {
  std::vector<int> rows;
  bool anyAlone = false;
};

std::vector<ColumnFacts> FactsOf(const std::vector<PlacedPiece>& cells, int columns) {
  std::vector<ColumnFacts> facts(static_cast<std::size_t>(columns) + 1);
  for (const PlacedPiece& cell : cells) {
    ColumnFacts& f = facts[static_cast<std::size_t>(cell.column)];
    f.rows.push_back(cell.row);
    f.anyAlone = f.anyAlone || cell.alone;
  }
  return facts;
}

bool ShareARow(const ColumnFacts& a, const ColumnFacts& b) {
  return std::any_of(a.rows.begin(), a.rows.end(), [&](int row) {
    return std::find(b.rows.begin(), b.rows.end(), row) != b.rows.end();
  });
}

// The column the thin column `c` belongs to, or 0.
int HostOf(const std::vector<ColumnFacts>& facts, int c) {
  const ColumnFacts& thin = facts[static_cast<std::size_t>(c)];
  if (thin.rows.empty() || thin.anyAlone) return 0;
  const int columns = static_cast<int>(facts.size()) - 1;
  // Right first: a heading printed from a column's left edge stands left of the figures
  // printed to its right edge.
  for (int n : {c + 1, c - 1}) {
    if (n < 1 || n > columns) continue;
    const ColumnFacts& host = facts[static_cast<std::size_t>(n)];
    const bool thinner = static_cast<float>(thin.rows.size()) <=
                         kThinColumnShare * static_cast<float>(host.rows.size());
    if (thinner && !ShareARow(thin, host)) return n;
  }
  return 0;
}

}  // namespace

void MergeSplitColumns(std::vector<PlacedPiece>& cells, std::vector<float>& columnBounds) {
  bool merged = true;
  while (merged) {
    merged = false;
    const int columns = static_cast<int>(columnBounds.size()) - 1;
    const std::vector<ColumnFacts> facts = FactsOf(cells, columns);
    for (int c = 1; c <= columns && !merged; ++c) {
      const int host = HostOf(facts, c);
      if (host == 0) continue;
      // Columns c and host are neighbours; the boundary between them goes.
      const int right = std::max(c, host);
      columnBounds.erase(columnBounds.begin() + (right - 1));
      for (PlacedPiece& cell : cells) {
        if (cell.column >= right) --cell.column;
      }
      merged = true;
    }
  }
}
