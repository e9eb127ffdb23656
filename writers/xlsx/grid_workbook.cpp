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
// Room for a row element's own markup around its cells, so that the rows' buffer grows once.
constexpr std::size_t kRowFrameBytes = 64;

// What a sheet of `rows` rows and `columns` columns holds before its rows, and after them.
std::string SheetHead(int columns, int rows, const std::vector<float>& widths) {
  return MakeSheetDimension(CellReference(columns, rows)) + MakeSheetViews(SheetRows::kSome) +
         MakeSheetFormatPr() + BuildSheetColsInChars(widths);
}

std::string SheetTail() { return MakePhoneticPr() + MakePageSetup(0); }

std::string SheetOfRows(int columns, int rows, const std::string& rowsXml,
                        const std::vector<float>& widths) {
  return SheetHead(columns, rows, widths) + MakeSheetData(rowsXml) + SheetTail();
}

// A sheet without cells.
std::string EmptySheetContent() {
  return MakeSheetDimension({}) + MakeSheetViews(SheetRows::kNone) + MakeSheetFormatPr() +
         MakeSheetData({}) + MakePhoneticPr() + MakePageSetup(0);
}

}  // namespace

std::vector<float> ColumnWidthsInChars(std::vector<float> widest) {
  const std::size_t columns = widest.size();
  for (std::size_t c = 0; c < columns; ++c) {
    const float w = std::max(widest[c] / kPointsPerColumnChar, kMinColumnWidth);
    widest[c] = c + 1 == columns ? w * kLastColumnFactor : std::min(w, kMaxColumnWidth);
  }
  return widest;
}

std::vector<float> GridColumnWidths(const GridTable& table) {
  const int columns = table.Columns();
  std::vector<float> widest(static_cast<std::size_t>(columns), 0.0f);
  for (const std::vector<int>& row : table.grid) {
    for (int c = 0; c < columns; ++c) {
      if (row[c] > 0) widest[c] = std::max(widest[c], table.shown[row[c] - 1].rect.width);
    }
  }
  return ColumnWidthsInChars(std::move(widest));
}

float GridRowHeight(const GridTable& table, const std::vector<int>& row) {
  float h = 0;
  for (int cell : row) {
    if (cell > 0) h = std::max(h, table.shown[cell - 1].rect.height);
  }
  return std::clamp(h, kMinRowHeight, kMaxRowHeight);
}

std::vector<float> GridRowHeights(const GridTable& table) {
  std::vector<float> heights;
  for (const std::vector<int>& row : table.grid) heights.push_back(GridRowHeight(table, row));
  return heights;
}

CGridWorkbook::CGridWorkbook(WString folder, int pageCount, bool oneSheet, bool keepFormatting,
                             TextMeasureCallback measure, int maxSheetRows)
    : parts_(std::move(folder), pageCount, oneSheet),
      runContext_{.measureText = measure, .breakBetweenLines = false, .padFirstWord = false},
      formatting_(keepFormatting ? RunFormatting::kKept : RunFormatting::kPlain),
      maxSheetRows_(std::max(maxSheetRows, 1)) {
  // Format 0 (no border) marks the filler rows between pages; empty cells inside a page's
  // table get thin borders, and so do text cells, which read from the top left.
  emptyStyle_ = styles_.AddCellXf(1, 0, "center", "left", 0, CellTextWrap::kNone);
  textStyle_ = styles_.AddCellXf(1, 0, "top", "left", 0, CellTextWrap::kNone);
}

std::string CGridWorkbook::CellMarkup(const GridTable& table, int row, int column, int sheetRow,
                                      CellOrigin origin) {
  const int cell = table.grid[row][column];
  if (cell == kGridFillerCell)
    return MakeSheetCell(-1, sheetRow + 1, column + 1, 0, SheetCellValue::kSharedString, {});
  if (cell <= 0) {
    return MakeSheetCell(-1, sheetRow + 1, column + 1, emptyStyle_, SheetCellValue::kSharedString,
                         {});
  }
  const GridPiece& piece = table.shown[cell - 1];
  // A stacked sheet has no boundaries of its own: a floating cell there starts at its own line.
  const bool own = origin == CellOrigin::kOwnLine;
  const float x = own || column >= static_cast<int>(table.columnBounds.size())
                      ? piece.rect.x
                      : table.columnBounds[column];
  const float y =
      own || row >= static_cast<int>(table.rowBounds.size()) ? piece.rect.y : table.rowBounds[row];
  parts_.AddSharedString(BuildGridCellRuns(runContext_, formatting_, piece, x, y));
  const int item = itemCount_++;
  CellNumber number;
  if (!piece.floating && piece.lines.size() == 1 && piece.lines.front().words.size() == 1 &&
      ReadCellNumber(piece.lines.front().words.front().text, number)) {
    const int style =
        number.format.empty()
            ? textStyle_
            : styles_.WithNumberFormat(textStyle_, styles_.AddNumberFormat(number.format));
    return MakeSheetCell(item, sheetRow + 1, column + 1, style, SheetCellValue::kNumber,
                         number.value);
  }
  return MakeSheetCell(item, sheetRow + 1, column + 1, textStyle_, SheetCellValue::kSharedString,
                       {});
}

std::string CGridWorkbook::SheetContent(const GridTable& table) {
  if (table.shown.empty()) return EmptySheetContent();
  const int rows = table.Rows();
  const int columns = table.Columns();
  const std::vector<float> heights = GridRowHeights(table);
  // A table the layout stacked from parts has no boundaries of its own either.
  const CellOrigin origin = table.merged ? CellOrigin::kOwnLine : CellOrigin::kGrid;
  std::string rowsXml;
  for (int r = 0; r < rows; ++r) {
    std::string cells;
    for (int c = 0; c < columns; ++c) cells += CellMarkup(table, r, c, r, origin);
    rowsXml += InsertIntoElement(MakeSheetRow(columns, r + 1, heights[r]), cells);
  }
  return SheetOfRows(columns, rows, rowsXml, GridColumnWidths(table));
}

void CGridWorkbook::AddStackedPage(const GridTable& page, const GridStacker::Placement& placement) {
  // A filler row has no cells of its own: the sheet fills it out to its width.
  if (placement.fillerFirst) stackedRows_.push_back({stackedCells_.size(), 0, kMinRowHeight});
  for (std::size_t r = placement.firstPageRow; r < page.grid.size(); ++r) {
    const int row = static_cast<int>(r);
    // Each sheet of a stack too long for one numbers its rows from 1.
    const int sheetRow =
        (placement.firstStackRow + static_cast<int>(r - placement.firstPageRow)) % maxSheetRows_;
    const std::vector<int>& cells = page.grid[r];
    const int columns = static_cast<int>(cells.size());
    if (stackedWidest_.size() < cells.size()) stackedWidest_.resize(cells.size(), 0.0f);
    for (int c = 0; c < columns; ++c) {
      stackedCells_ += CellMarkup(page, row, c, sheetRow, CellOrigin::kOwnLine);
      if (cells[c] > 0)
        stackedWidest_[c] = std::max(stackedWidest_[c], page.shown[cells[c] - 1].rect.width);
    }
    stackedRows_.push_back({stackedCells_.size(), columns, GridRowHeight(page, cells)});
  }
}

bool CGridWorkbook::WriteStackedSheets(const GridStacker& stacker) {
  if (!stacker.AnyShown()) return WriteSheetContent(1, EmptySheetContent());
  const int columns = std::max(stacker.Columns(), static_cast<int>(stackedWidest_.size()));
  std::vector<float> widest = stackedWidest_;
  widest.resize(static_cast<std::size_t>(columns), 0.0f);
  const std::vector<float> widths = ColumnWidthsInChars(std::move(widest));
  const int rows = static_cast<int>(stackedRows_.size());
  const int sheets = std::max((rows + maxSheetRows_ - 1) / maxSheetRows_, 1);
  parts_.SetOneSheetCount(sheets);
  bool written = true;
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const int first = (sheet - 1) * maxSheetRows_;
    written =
        WriteStackedRows(sheet, first, std::min(rows, first + maxSheetRows_), columns, widths) &&
        written;
  }
  stackedCells_ = std::string();
  return written;
}

bool CGridWorkbook::WriteStackedRows(int sheet, int first, int end, int columns,
                                     const std::vector<float>& widths) {
  const auto row = [this](int r) -> const StackedRow& {
    return stackedRows_[static_cast<std::size_t>(r)];
  };
  const std::size_t cellsStart = first > 0 ? row(first - 1).end : 0;
  const std::size_t cellsEnd = end > first ? row(end - 1).end : cellsStart;
  // The rows go straight into the sheet's one buffer, each row element opened, its cells and
  // the fillers that take it to the sheet's width added, and closed.
  const auto appendRows = [&](std::string& part) {
    std::size_t start = cellsStart;
    for (int r = first; r < end; ++r) {
      const int number = r - first + 1;
      const std::string element = MakeSheetRow(columns, number, row(r).height);
      const std::size_t rowClose = element.find("</");
      part.append(element, 0, rowClose);
      part.append(stackedCells_, start, row(r).end - start);
      start = row(r).end;
      for (int c = row(r).cells; c < columns; ++c)
        part += MakeSheetCell(-1, number, c + 1, 0, SheetCellValue::kSharedString, {});
      part.append(element, rowClose);
    }
  };
  const std::size_t rowBytes =
      cellsEnd - cellsStart + static_cast<std::size_t>(end - first) * kRowFrameBytes;
  const std::string part = CXlsxPartWriter::SheetPart(SheetHead(columns, end - first, widths),
                                                      rowBytes, appendRows, SheetTail());
  return FinishSheet(sheet, parts_.WriteSheetPart(sheet, part));
}

bool CGridWorkbook::WriteSheet(int sheet, const GridTable& table) {
  return WriteSheetContent(sheet, SheetContent(table));
}

bool CGridWorkbook::WriteSheetContent(int sheet, const std::string& content) {
  return FinishSheet(sheet, parts_.WriteSheet(sheet, content));
}

bool CGridWorkbook::FinishSheet(int sheet, bool partWritten) {
  const bool written = partWritten && parts_.WriteSheetRels(sheet, MakeSheetRels({}));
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
