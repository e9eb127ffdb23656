#include "model/logic_table.h"

std::unique_ptr<CLogicCell> CLogicCell::CopyWithoutContent() const {
  auto copy = std::make_unique<CLogicCell>();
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
    if (sourceCell != nullptr) cells.push_back(sourceCell->CopyWithoutContent());
  }
}

}  // namespace nsPDFData
