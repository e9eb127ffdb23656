// Worksheets of the data-structure path. A column is as wide as its widest piece, within a
// range that keeps short columns readable and long ones from pushing the rest off screen; the
// last column may be as wide as it needs. A row is as high as its tallest piece, within the
// heights of one and two lines.
#include "writers/xlsx/grid_workbook.h"

#include <algorithm>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/xlsx/grid_cell_text.h"
#include "writers/xlsx/sheet_markup.h"

namespace {

// Points per character of column width.
constexpr float kPointsPerColumnChar = 7.0f;
// Narrowest column (characters).
constexpr float kMinColumnWidth = 8.38f;
// Widest column but the last (characters).
constexpr float kMaxColumnWidth = 25.14f;
// The last column gets this much more room, for text that runs on to the right.
constexpr float kLastColumnFactor = 1.2f;
// Row heights (points): one line of the default font, and two.
constexpr float kMinRowHeight = 13.5f;
constexpr float kMaxRowHeight = 27.0f;

}  // namespace

std::vector<float> GridColumnWidths(const GridTable& table) {
  const int columns = table.Columns();
  std::vector<float> widths(static_cast<std::size_t>(columns), 0.0f);
  for (const std::vector<int>& row : table.grid) {
    for (int c = 0; c < columns; ++c) {
      if (row[c] > 0) widths[c] = std::max(widths[c], table.shown[row[c] - 1].rect.width);
    }
  }
  for (int c = 0; c < columns; ++c) {
    float w = std::max(widths[c] / kPointsPerColumnChar, kMinColumnWidth);
    w = c + 1 == columns ? w * kLastColumnFactor : std::min(w, kMaxColumnWidth);
    widths[c] = w;
  }
  return widths;
}

std::vector<float> GridRowHeights(const GridTable& table) {
  std::vector<float> heights;
  for (const std::vector<int>& row : table.grid) {
    float h = 0;
    for (int cell : row) {
      if (cell > 0) h = std::max(h, table.shown[cell - 1].rect.height);
    }
    heights.push_back(std::clamp(h, kMinRowHeight, kMaxRowHeight));
  }
  return heights;
}

CGridWorkbook::CGridWorkbook(WString folder, int pageCount, bool oneSheet, bool keepFormatting,
                             TextMeasureCallback measure)
    : parts_(std::move(folder), pageCount, oneSheet),
      runContext_{.measureText = measure, .breakBetweenLines = false, .padFirstWord = false},
      formatting_(keepFormatting ? RunFormatting::kKept : RunFormatting::kPlain) {
  // Format 0 (no border) marks the filler rows between pages; empty cells inside a page's
  // table get thin borders, and so do text cells, which read from the top left.
  emptyStyle_ = styles_.AddCellXf(1, 0, "center", "left", 0, CellTextWrap::kNone);
  textStyle_ = styles_.AddCellXf(1, 0, "top", "left", 0, CellTextWrap::kNone);
}

std::string CGridWorkbook::CellMarkup(const GridTable& table, int row, int column) {
  const int cell = table.grid[row][column];
  if (cell == kGridFillerCell)
    return MakeSheetCell(-1, row + 1, column + 1, 0, SheetCellValue::kSharedString, {});
  if (cell <= 0)
    return MakeSheetCell(-1, row + 1, column + 1, emptyStyle_, SheetCellValue::kSharedString, {});
  const GridPiece& piece = table.shown[cell - 1];
  // A stacked table's boundaries are made up: a floating cell there starts at its own line.
  const float x = table.merged || column >= static_cast<int>(table.columnBounds.size())
                      ? piece.rect.x
                      : table.columnBounds[column];
  const float y = table.merged || row >= static_cast<int>(table.rowBounds.size())
                      ? piece.rect.y
                      : table.rowBounds[row];
  parts_.AddSharedString(BuildGridCellRuns(runContext_, formatting_, piece, x, y));
  const int item = itemCount_++;
  CellNumber number;
  if (!piece.floating && piece.lines.size() == 1 && piece.lines.front().words.size() == 1 &&
      ReadCellNumber(piece.lines.front().words.front().text, number)) {
    const int style =
        number.format.empty()
            ? textStyle_
            : styles_.WithNumberFormat(textStyle_, styles_.AddNumberFormat(number.format));
    return MakeSheetCell(item, row + 1, column + 1, style, SheetCellValue::kNumber, number.value);
  }
  return MakeSheetCell(item, row + 1, column + 1, textStyle_, SheetCellValue::kSharedString, {});
}

std::string CGridWorkbook::SheetContent(const GridTable& table) {
  if (table.shown.empty()) {
    return MakeSheetDimension({}) + MakeSheetViews(SheetRows::kNone) + MakeSheetFormatPr() +
           MakeSheetData({}) + MakePhoneticPr() + MakePageSetup(0);
  }
  const int rows = table.Rows();
  const int columns = table.Columns();
  const std::vector<float> heights = GridRowHeights(table);
  std::string rowsXml;
  for (int r = 0; r < rows; ++r) {
    std::string cells;
    for (int c = 0; c < columns; ++c) cells += CellMarkup(table, r, c);
    rowsXml += InsertIntoElement(MakeSheetRow(columns, r + 1, heights[r]), cells);
  }
  return MakeSheetDimension(CellReference(columns, rows)) + MakeSheetViews(SheetRows::kSome) +
         MakeSheetFormatPr() + BuildSheetColsInChars(GridColumnWidths(table)) +
         MakeSheetData(rowsXml) + MakePhoneticPr() + MakePageSetup(0);
}

bool CGridWorkbook::WriteSheet(int sheet, const GridTable& table) {
  const bool written = parts_.WriteSheet(sheet, SheetContent(table)) &&
                       parts_.WriteSheetRels(sheet, MakeSheetRels({}));
  if (!written) failed_ = true;
  written_.insert(sheet);
  return written;
}

bool CGridWorkbook::WriteParts() {
  for (int sheet = 1; sheet <= parts_.SheetCount(); ++sheet) {
    if (!written_.count(sheet)) WriteSheet(sheet, GridTable{});
  }
  const bool parts = parts_.WritePackageParts(styles_.BuildStyleContent(), itemCount_, itemCount_);
  return parts && !failed_;
}
