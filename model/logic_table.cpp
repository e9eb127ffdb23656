#include "model/logic_table.h"

#include <memory>

namespace {

void CopyCellFields(CLogicCell& target, const CLogicCell& source) {
  target.firstRow = source.firstRow;
  target.firstCol = source.firstCol;
  target.lastRow = source.lastRow;
  target.lastCol = source.lastCol;
  target.borders = source.borders;
  target.fillRed = source.fillRed;
  target.fillGreen = source.fillGreen;
  target.fillBlue = source.fillBlue;
  target.fillAlpha = source.fillAlpha;
  target.textIndex = source.textIndex;
  target.text = source.text;
  target.mark = source.mark;
}

}  // namespace

CLogicCell::~CLogicCell() { delete content; }

void InitTableCell(CLogicCell& cell) {
  const CLogicCell defaults;
  delete cell.content;
  cell.content = nullptr;
  CopyCellFields(cell, defaults);
}

void CopyTableCell(CLogicCell& target, const CLogicCell& source) {
  if (&target == &source) return;
  delete target.content;
  target.content = nullptr;
  CopyCellFields(target, source);
}

void ClearCellBorders(CLogicCell& cell) { cell.borders = CellBorderSet{}; }

void CopyCellBorders(CLogicCell& target, const CLogicCell& source) { target.borders = source.borders; }

void FreeCellText(CLogicCell& cell) { WString().swap(cell.text); }

namespace nsPDFData {

CLogicTable::CLogicTable(const CLogicTable& source)
    : CTextLine(kTextTable), rowBounds(source.rowBounds), colBounds(source.colBounds) {
  rect = source.rect;
  try {
    cells.reserve(source.cells.size());
    for (const CLogicCell* sourceCell : source.cells) {
      if (sourceCell == nullptr) continue;
      auto cell = std::make_unique<CLogicCell>();
      CopyTableCell(*cell, *sourceCell);
      cells.push_back(cell.release());
    }
  } catch (...) {
    for (CLogicCell* cell : cells) delete cell;
    cells.clear();
    throw;
  }
}

CLogicTable::~CLogicTable() {
  for (CLogicCell* cell : cells) delete cell;
  cells.clear();
}

}  // namespace nsPDFData
