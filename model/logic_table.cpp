/*
 * Copies a table's grid and cell frames without the arena-held contents, and measures its top-left
 * cell's left border.
 */
#include "model/logic_table.h"

std::unique_ptr<CLogicCell> CLogicCell::CopyWithoutContent() const {
  auto copy = std::make_unique<CLogicCell>();
  // Assigning only the base part leaves the copy's content null.
  static_cast<CellFrame&>(*copy) = *this;
  return copy;
}

namespace nsPDFData {

CLogicTable::CLogicTable(const CLogicTable& source)
    : CTextLine(kTextTable, NodeClass::kTable),
      rowBounds(source.rowBounds),
      colBounds(source.colBounds) {
  rect = source.rect;
  cells.reserve(source.cells.size());
  for (const auto& sourceCell : source.cells) {
    // Null cells are dropped, so a cell's index may differ from the source's.
    if (sourceCell != nullptr) cells.push_back(sourceCell->CopyWithoutContent());
  }
}

float CLogicTable::LeadingBorderWidth() const {
  for (const auto& cell : cells) {
    if (cell == nullptr || cell->firstRow != 1 || cell->firstCol != 1) continue;
    return cell->borders.colors[kSideLeft].alpha != 0 ? cell->borders.widths[kSideLeft] : 0.0f;
  }
  return 0;
}

}  // namespace nsPDFData
