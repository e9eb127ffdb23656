// A table's text row by row: cells sorted by their first grid row and column, their lines
// joined as plain text is.
#include "model/table_text.h"

#include <algorithm>
#include <vector>

#include "model/run_joining.h"

namespace nsPDFData {

namespace {

WString CellText(const CLogicCell& cell) {
  WString text;
  std::vector<const CTextLine*> lines;
  CollectTextLines(cell.content.get(), lines);
  AppendParagraphText(text, lines);
  return text;
}

}  // namespace

WString TableTextByRows(const CLogicTable& table) {
  std::vector<const CLogicCell*> cells;
  for (const auto& cell : table.cells) {
    if (cell && cell->content) cells.push_back(cell.get());
  }
  std::stable_sort(cells.begin(), cells.end(), [](const CLogicCell* a, const CLogicCell* b) {
    return a->firstRow != b->firstRow ? a->firstRow < b->firstRow : a->firstCol < b->firstCol;
  });
  WString text;
  int row = 0;
  bool rowHasText = false;
  for (const CLogicCell* cell : cells) {
    const WString cellText = CellText(*cell);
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
