// Ruled tables on a workbook sheet: each table row becomes a sheet row of the table's column
// count, each cell fills the slots it covers (a merged cell as a merged range with its value in
// the top-left slot and styled empty cells in the others), and the sheet's columns widen to the
// widest table column at their position. A cell's lines become one rich text joined by line
// breaks; it wraps when it has several lines or its text is wider than its columns.
#include <algorithm>

#include "writers/xlsx/cell_lines.h"
#include "writers/xlsx/xlsx_table_writer.h"

namespace {

// A table row is this much taller than the space between its rules (points), so that text
// sitting on a rule is not cut.
constexpr double kTableRowPadding = 5.0;

const char* AlignmentText(CellAlignment alignment) {
  switch (alignment) {
    case CellAlignment::kLeft: return "left";
    case CellAlignment::kCenter: return "center";
    case CellAlignment::kRight: return "right";
  }
  return "right";
}

}  // namespace

void CXlsxTableWriter::AddTableAndGap(const nsPDFData::CLogicTable& table) {
  int skippedRows = 0;
  const bool goesOn = options_.oneSheet && table.continuation.join == SheetJoin::kContinuesAbove &&
                      tableGapEnd_ > 0 && rowsXml_.size() == tableGapEnd_;
  if (goesOn) {
    // The table above was the last thing written: its blank row goes, and the rows go on
    // directly under it without the header rows they repeat.
    rowsXml_.resize(tableGapStart_);
    rowCount_ -= 1;
    skippedRows = table.continuation.repeatedHeaderRows;
  }
  AddTable(table, skippedRows);
  tableGapStart_ = rowsXml_.size();
  AppendBlankRow();
  tableGapEnd_ = rowsXml_.size();
}

void CXlsxTableWriter::AddTable(const nsPDFData::CLogicTable& table, int skippedRows) {
  if (table.rowBounds.size() < 2 || table.colBounds.size() < 2) return;
  const int allRows = static_cast<int>(table.rowBounds.size()) - 1;
  const int skipped = std::clamp(skippedRows, 0, allRows);
  const int rows = allRows - skipped;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  // The grid keeps every row of the table; the skipped ones lie above the sheet rows written.
  CSheetTableGrid grid(rowCount_ - skipped, allRows, columns);
  MergeColumnWidths(columnWidths_, table.colBounds);
  for (int i = skipped; i < allRows; ++i) {
    const double gap = static_cast<double>(table.rowBounds[static_cast<std::size_t>(i) + 1]) -
                       table.rowBounds[static_cast<std::size_t>(i)];
    grid.rowElements[static_cast<std::size_t>(i)] = MakeSheetRow(
        columns, rowCount_ + i - skipped + 1, static_cast<float>(gap + kTableRowPadding));
  }
  for (const auto& cell : table.cells) {
    if (cell && cell->firstRow > skipped) AddTableCell(*cell, grid, table.colBounds);
  }
  rowCount_ += rows;
  for (int k = skipped; k < allRows; ++k) {
    std::string cells;
    for (int j = 0; j < columns; ++j) {
      cells += grid.cellMarkup[static_cast<std::size_t>(k) * static_cast<std::size_t>(columns) +
                               static_cast<std::size_t>(j)];
    }
    rowsXml_ += InsertIntoElement(grid.rowElements[static_cast<std::size_t>(k)], cells);
  }
}

void CXlsxTableWriter::AddTableCell(const CLogicCell& cell, CSheetTableGrid& grid,
                                    const std::vector<float>& colBounds) {
  const int rows = static_cast<int>(grid.rowElements.size());
  // A cell outside the table's grid has no slot to stand in.
  if (cell.firstRow < 1 || cell.firstCol < 1 || cell.lastRow > rows ||
      cell.lastCol > grid.columns || cell.firstRow > cell.lastRow || cell.firstCol > cell.lastCol) {
    return;
  }
  const int offset = grid.firstRowOffset;
  const bool merged = cell.lastCol > cell.firstCol || cell.lastRow > cell.firstRow;
  if (merged) {
    mergeCount_ += 1;
    mergeCellsXml_ += MakeMergeCell(CellReference(cell.firstCol, cell.firstRow + offset),
                                    CellReference(cell.lastCol, cell.lastRow + offset));
  }
  currentCellRef_ = CellReference(cell.firstCol, cell.firstRow + offset);
  int fontIndex = 0;
  bool wrap = false;
  int index = -1;
  if (const auto* content = nsPDFData::AsLine(cell.content.get())) {
    const std::vector<const nsPDFData::CTextLine*> lines = CollectCellLines(*content);
    const bool multiLine = lines.size() > 1;
    const std::string text =
        BuildCellText(lines, colBounds[static_cast<std::size_t>(cell.firstCol) - 1], fontIndex);
    float width = 0;
    for (int c = cell.firstCol; c <= cell.lastCol; ++c) {
      width += columnWidths_[static_cast<std::size_t>(c) - 1];
    }
    wrap = multiLine || cellTextWidth_ >= width;
    index = AddSharedString(text);
  }
  const bool keep = options_.keepFormatting;
  const int border = keep ? styles_.AddBorder(cell.borders) : 1;
  const int fill =
      keep ? styles_.AddFill(cell.fillRed, cell.fillGreen, cell.fillBlue, cell.fillAlpha) : 0;
  const int format =
      styles_.AddCellXf(border, fill, "center", AlignmentText(options_.cellAlignment), fontIndex,
                        wrap ? CellTextWrap::kWrap : CellTextWrap::kNone);
  for (int r = cell.firstRow; r <= cell.lastRow; ++r) {
    for (int c = cell.firstCol; c <= cell.lastCol; ++c) {
      const bool topLeft = r == cell.firstRow && c == cell.firstCol;
      const std::size_t slot =
          static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(grid.columns) +
          static_cast<std::size_t>(c - 1);
      grid.cellMarkup[slot] = CellMarkup(topLeft || !merged ? index : -1, offset + r, c, format);
    }
  }
  cellTextWidth_ = 0;
  rowHeight_ = 0;  // a cell's line heights are not the next text row's
}

std::string CXlsxTableWriter::BuildCellText(const std::vector<const nsPDFData::CTextLine*>& lines,
                                            float startX, int& fontIndex) {
  std::string text;
  const bool multiLine = lines.size() > 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineRunsPlace place{.inCell = true,
                              .afterFirstLine = i > 0,
                              .onlyLine = !multiLine,
                              .lineBreak = multiLine && i + 1 < lines.size()};
    text += BuildLineRuns(*lines[i], place, fontIndex, startX);
  }
  return text;
}
