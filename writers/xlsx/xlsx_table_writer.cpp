// The table-path workbook writer. Each page's blocks are walked in order: a paragraph's text
// lines become one-cell rows in column A followed by a blank row, a ruled table becomes its rows
// with every cell at its column (merged cells as merged ranges, the value in the top-left
// slot) followed by a blank row; on one sheet for the document, a table marked to go on from the
// table above follows it without that blank row and without the header rows it repeats. The
// page's floating tables follow its blocks, then the lines of its floating text. Every
// cell's text is a shared-string item of its own, in rich text; a cell of one number word is stored
// as that number. Tables are laid out in xlsx_sheet_tables.cpp, the runs of a line built in
// xlsx_line_runs.cpp.
#include "writers/xlsx/xlsx_table_writer.h"

#include "writers/xlsx/cell_lines.h"

#include <algorithm>

#include "foundation/markup.h"

namespace {

// Height of the blank row after each paragraph and table (points).
constexpr float kBlankRowHeight = 13.0f;

}  // namespace

CSheetTableGrid::CSheetTableGrid(int firstRowOffset, int rows, int columns)
    : rowElements(static_cast<std::size_t>(rows)),
      cellMarkup(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)),
      firstRowOffset(firstRowOffset),
      columns(columns) {}

CXlsxTableWriter::CXlsxTableWriter(const TableSheetOptions& options, TextMeasureCallback measure,
                                   int pageCount, WString workFolder, int maxSheetRows)
    : options_(options),
      runContext_{measure, options.breakBetweenLines, options.padFirstWord},
      parts_(std::move(workFolder), pageCount, options.oneSheet),
      pageCount_(pageCount),
      maxSheetRows_(std::max(maxSheetRows, 1)) {}

void CXlsxTableWriter::AddPage(const nsPDFData::CTextPage& page, int position) {
  if (!options_.oneSheet) {
    AddPageRows(page);
    WriteSheet(position);
    ResetSheet();
    return;
  }
  const SheetMark mark = MarkSheet();
  AddPageRows(page);
  // A sheet holds so many rows and readers leave out the rest: a page whose rows would pass them
  // goes to the next sheet instead, unless it is the first of its sheet.
  if (rowCount_ > maxSheetRows_ && mark.rows > 0) {
    RewindSheet(mark);
    WriteSheet(oneSheetCount_);
    ResetSheet();
    parts_.SetOneSheetCount(++oneSheetCount_);
    AddPageRows(page);
  }
  if (position == pageCount_) WriteSheet(oneSheetCount_);
}

void CXlsxTableWriter::AddPageRows(const nsPDFData::CTextPage& page) {
  for (const nsPDFData::CTextBase* block : page.blocks) {
    if (const auto* container = nsPDFData::AsLine(block)) AddBlock(*container);
    numberItems_.clear();
    numberTexts_.clear();
  }
  for (const nsPDFData::CLogicTable* table : FloatingTables(page)) {
    AddTableAndGap(*table);
    numberItems_.clear();
    numberTexts_.clear();
  }
  // Text the layout set apart from the flow (text boxes, lines turned upright): each item's
  // lines as rows, and a blank row after them, as a paragraph's.
  if (options_.allContent) {
    for (const auto& lines : FloatingTextLines(page)) {
      int fontIndex = 0;
      for (const nsPDFData::CTextLine* line : lines) AddTextRow(*line, *line, fontIndex);
      AppendBlankRow();
      numberItems_.clear();
      numberTexts_.clear();
    }
  }
}

CXlsxTableWriter::SheetMark CXlsxTableWriter::MarkSheet() const {
  return SheetMark{.rowsXml = rowsXml_.size(),
                   .mergeCellsXml = mergeCellsXml_.size(),
                   .hyperlinks = hyperlinks_.size(),
                   .tableGapStart = tableGapStart_,
                   .tableGapEnd = tableGapEnd_,
                   .rows = rowCount_,
                   .merges = mergeCount_,
                   .references = sharedStringReferences_,
                   .columnWidths = columnWidths_,
                   .rowHeight = rowHeight_,
                   .cellTextWidth = cellTextWidth_};
}

void CXlsxTableWriter::RewindSheet(const SheetMark& mark) {
  // The page's shared strings stay in their part, which has them already: unused items are
  // harmless, and the page's cells in the next sheet refer to new ones.
  rowsXml_.resize(mark.rowsXml);
  mergeCellsXml_.resize(mark.mergeCellsXml);
  hyperlinks_.erase(hyperlinks_.begin() + static_cast<std::ptrdiff_t>(mark.hyperlinks),
                    hyperlinks_.end());
  tableGapStart_ = mark.tableGapStart;
  tableGapEnd_ = mark.tableGapEnd;
  rowCount_ = mark.rows;
  mergeCount_ = mark.merges;
  sharedStringReferences_ = mark.references;
  columnWidths_ = mark.columnWidths;
  rowHeight_ = mark.rowHeight;
  cellTextWidth_ = mark.cellTextWidth;
}

bool CXlsxTableWriter::WriteParts() {
  // A sheet whose page never came (a job that ended early, a last page that failed) is still
  // written: in one-sheet mode with every row gathered so far, else empty.
  for (int sheet = 1; sheet <= parts_.SheetCount(); ++sheet) {
    if (sheetsWritten_.count(sheet) == 0) {
      WriteSheet(sheet);
      ResetSheet();
    }
  }
  const bool written = parts_.WritePackageParts(styles_.BuildStyleContent(), sharedStringCount_,
                                                sharedStringReferences_);
  return written && !writeFailed_;
}

bool CXlsxTableWriter::WriteSheet(int sheet) {
  if (sheet < 1 || sheet > parts_.SheetCount()) return true;
  const bool written = parts_.WriteSheetPart(sheet, BuildSheetPart()) &&
                       parts_.WriteSheetRels(sheet, MakeSheetRels(hyperlinks_));
  if (!written) writeFailed_ = true;
  sheetsWritten_.insert(sheet);
  return written;
}

void CXlsxTableWriter::ResetSheet() {
  rowsXml_.clear();
  mergeCellsXml_.clear();
  rowCount_ = 0;
  mergeCount_ = 0;
  hyperlinks_.clear();
  columnWidths_.clear();
  tableGapStart_ = 0;
  tableGapEnd_ = 0;
}

void CXlsxTableWriter::AddBlock(const nsPDFData::CTextLine& block) {
  for (const nsPDFData::CTextBase* child : block.children) {
    int fontIndex = 0;
    if (const auto* table = nsPDFData::AsTable(child)) {
      AddTableAndGap(*table);
    } else if (const auto* container = nsPDFData::AsLine(child)) {
      AddSheetRows(*container, fontIndex);
    }
  }
}

void CXlsxTableWriter::AddSheetRows(const nsPDFData::CTextLine& container, int& fontIndex) {
  bool tableSeen = false;
  for (const nsPDFData::CTextBase* child : container.children) {
    if (const auto* table = nsPDFData::AsTable(child)) {
      AddTableAndGap(*table);
      tableSeen = true;
    } else if (const auto* line = nsPDFData::AsLine(child)) {
      if (line->words.empty() && !line->children.empty()) {
        // A column or paragraph inside the container: its lines and its own blank row.
        AddSheetRows(*line, fontIndex);
        tableSeen = true;
      } else if (options_.allContent) {
        AddTextRow(*line, container, fontIndex);
      }
    }
  }
  if (!tableSeen && options_.allContent) AppendBlankRow();
}

void CXlsxTableWriter::AddTextRow(const nsPDFData::CTextLine& line,
                                  const nsPDFData::CTextLine& container, int& fontIndex) {
  const int row = rowCount_ + 1;
  currentCellRef_ = CellReference(1, row);
  const std::string runs =
      BuildLineRuns(line, LineRunsPlace{.inCell = false}, fontIndex, container.rect.x);
  const int index = AddSharedString(runs);
  const int style = styles_.AddCellXf(0, 0, "center", "left", fontIndex, CellTextWrap::kNone);
  rowsXml_ += InsertIntoElement(MakeSheetRow(1, row, rowHeight_), CellMarkup(index, row, 1, style));
  rowCount_ += 1;
  rowHeight_ = 0;
}

void CXlsxTableWriter::AppendBlankRow() {
  rowsXml_ += MakeSheetRow(1, rowCount_ + 1, kBlankRowHeight);
  rowCount_ += 1;
}

int CXlsxTableWriter::AddSharedString(const std::string& runs) {
  parts_.AddSharedString(runs);
  sharedStringCount_ += 1;
  return sharedStringCount_ - 1;
}

bool CXlsxTableWriter::FindNumberText(int index, CellNumber& number) const {
  if (index < 0) return false;
  for (std::size_t i = 0; i < numberItems_.size(); ++i) {
    if (numberItems_[i] == index) {
      number = numberTexts_[i];
      return true;
    }
  }
  return false;
}

std::string CXlsxTableWriter::CellMarkup(int index, int row, int column, int format) {
  CellNumber number;
  const bool isNumber = FindNumberText(index, number);
  if (index >= 0 && !isNumber) sharedStringReferences_ += 1;
  if (isNumber && !number.format.empty()) {
    format = styles_.WithNumberFormat(format, styles_.AddNumberFormat(number.format));
  }
  const SheetCellValue value = isNumber ? SheetCellValue::kNumber : SheetCellValue::kSharedString;
  return MakeSheetCell(index, row, column, format, value, number.value);
}

std::string CXlsxTableWriter::BuildSheetPart() const {
  std::string lastCell;
  if (!columnWidths_.empty()) {
    lastCell = CellReference(static_cast<int>(columnWidths_.size()), std::max(rowCount_, 1));
  }
  const std::string head = MakeSheetDimension(lastCell) +
                           MakeSheetViews(rowsXml_.empty() ? SheetRows::kNone : SheetRows::kSome) +
                           MakeSheetFormatPr() + BuildSheetCols(columnWidths_);
  std::string tail;
  if (mergeCount_ > 0) tail += MakeMergeCells(mergeCellsXml_, mergeCount_);
  tail += MakePhoneticPr() + BuildSheetHyperlinks(hyperlinks_) +
          MakePageSetup(static_cast<int>(hyperlinks_.size()));
  // The rows go into the part's buffer once, not through a copy of the sheet's content.
  return CXlsxPartWriter::SheetPart(
      head, rowsXml_.size(), [this](std::string& part) { part += rowsXml_; }, tail);
}
