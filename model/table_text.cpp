// A table's text row by row: cells sorted by their first grid row and column, their lines
// joined as plain text is.
#include "model/table_text.h"

#include <algorithm>
#include <vector>

#include "model/run_joining.h"

namespace nsPDFData {

namespace {

// Containers and tables nested in cells are looked into at most this deep.
constexpr int kMaxDepth = 16;

void CollectCellLines(const CTextBase* node, int depth, std::vector<const CTextLine*>& lines) {
  // Tables and plain containers each use up a level, so a node reached at depth 16 is left out
  // with all below it, and the caller is not told.
  if (depth >= kMaxDepth) return;
  // Asked before AsLine, which accepts a table too because kTable ranks above kLine: the other way
  // round, a table's cells would never be walked.
  if (const CLogicTable* table = AsTable(node)) {
    for (const CLogicCell* cell : CellsInReadingOrder(*table))
      CollectCellLines(cell->content.get(), depth + 1, lines);
    return;
  }
  const CTextLine* container = AsLine(node);
  if (container == nullptr) return;
  if (!container->words.empty()) {
    lines.push_back(container);
    return;
  }
  for (const CTextBase* child : container->children) CollectCellLines(child, depth + 1, lines);
}

WString CellText(const CLogicCell& cell) {
  WString text;
  std::vector<const CTextLine*> lines;
  CollectCellTextLines(cell.content.get(), lines);
  AppendParagraphText(text, lines);
  return text;
}

}  // namespace

// The pointers refer to cells the table owns, so they last only as long as those do.
std::vector<const CLogicCell*> CellsInReadingOrder(const CLogicTable& table) {
  std::vector<const CLogicCell*> cells;
  for (const auto& cell : table.cells) {
    if (cell && cell->content) cells.push_back(cell.get());
  }
  // Stable, so cells starting at the same row and column keep their order in the table.
  std::stable_sort(cells.begin(), cells.end(), [](const CLogicCell* a, const CLogicCell* b) {
    return a->firstRow != b->firstRow ? a->firstRow < b->firstRow : a->firstCol < b->firstCol;
  });
  return cells;
}

void CollectCellTextLines(const CTextBase* content, std::vector<const CTextLine*>& lines) {
  CollectCellLines(content, 0, lines);
}

WString TableTextByRows(const CLogicTable& table) {
  const std::vector<const CLogicCell*> cells = CellsInReadingOrder(table);
  WString text;
  int row = 0;
  bool rowHasText = false;
  for (const CLogicCell* cell : cells) {
    const WString cellText = CellText(*cell);
    // Skipped before the row is compared, so empty cells and rows leave no separator: A, empty, B
    // in row 1, nothing in row 2 and C in row 3 give "A | B", a line break, then "C".
    if (cellText.empty()) continue;
    if (cell->firstRow != row) {
      if (!text.empty()) text += kRowSeparator;
      row = cell->firstRow;
      rowHasText = false;
    }
    if (rowHasText) text += kCellSeparator;
    text += cellText;
    rowHasText = true;
  }
  return text;
}

}  // namespace nsPDFData
