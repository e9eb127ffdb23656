// The table-path workbook writer. Each page's blocks are walked in order: a paragraph's text
// lines become one-cell rows in column A followed by a blank row, a ruled table becomes its rows
// with every cell at its column (merged cells as merged ranges, the value in the top-left
// slot) followed by a blank row. Every cell's text is a shared-string item of its own, in rich
// text; a cell of one number word is stored as that number.
#include "writers/xlsx/xlsx_table_writer.h"

#include <algorithm>

#include "foundation/markup.h"
#include "writers/xlsx/cell_lines.h"

namespace {

// Height of the blank row after each paragraph and table (points).
constexpr float kBlankRowHeight = 13.0f;
// A table row is this much taller than the space between its rules (points), so that text
// sitting on a rule is not cut.
constexpr double kTableRowPadding = 5.0;

std::vector<const nsPDFData::CTextWord*> WordsOf(const nsPDFData::CTextLine& line) {
  std::vector<const nsPDFData::CTextWord*> words;
  for (const nsPDFData::CTextBase* object : line.words) {
    if (const auto* word = nsPDFData::AsWord(object)) words.push_back(word);
  }
  return words;
}

bool HasHyperlinkAt(const std::vector<SheetHyperlink>& links, const WString& ref) {
  return std::any_of(links.begin(), links.end(),
                     [&](const SheetHyperlink& link) { return link.cellRef == ref; });
}

const char16_t* AlignmentText(CellAlignment alignment) {
  switch (alignment) {
    case CellAlignment::kLeft: return u"left";
    case CellAlignment::kCenter: return u"center";
    case CellAlignment::kRight: return u"right";
  }
  return u"right";
}

}  // namespace

CSheetTableGrid::CSheetTableGrid(int firstRowOffset, int rows, int columns)
    : rowElements(static_cast<std::size_t>(rows)),
      cellMarkup(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)),
      firstRowOffset(firstRowOffset),
      columns(columns) {}

CXlsxTableWriter::CXlsxTableWriter(const TableSheetOptions& options, TextMeasureCallback measure,
                                   int pageCount, WString workFolder)
    : options_(options),
      runContext_{measure, options.breakBetweenLines, options.padFirstWord},
      parts_(std::move(workFolder), pageCount, options.oneSheet),
      pageCount_(pageCount) {}

void CXlsxTableWriter::AddPage(const nsPDFData::CTextPage& page, int position) {
  for (const nsPDFData::CTextBase* block : page.blocks) {
    if (const auto* container = nsPDFData::AsLine(block)) AddBlock(*container);
    numberItems_.clear();
    numberTexts_.clear();
  }
  if (!options_.oneSheet) {
    WriteSheet(position);
    ResetSheet();
  } else if (position == pageCount_) {
    WriteSheet(1);
  }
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
  const bool written = parts_.WriteSheet(sheet, BuildSheetContent()) &&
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
}

void CXlsxTableWriter::AddBlock(const nsPDFData::CTextLine& block) {
  for (const nsPDFData::CTextBase* child : block.children) {
    int fontIndex = 0;
    if (const auto* table = nsPDFData::AsTable(child)) {
      AddTable(*table);
      AppendBlankRow();
    } else if (const auto* container = nsPDFData::AsLine(child)) {
      AddSheetRows(*container, fontIndex);
    }
  }
}

void CXlsxTableWriter::AddSheetRows(const nsPDFData::CTextLine& container, int& fontIndex) {
  bool tableSeen = false;
  for (const nsPDFData::CTextBase* child : container.children) {
    if (const auto* table = nsPDFData::AsTable(child)) {
      AddTable(*table);
      AppendBlankRow();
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
  const WString runs = BuildLineRuns(line, false, false, true, fontIndex, container.rect.x, false);
  const int index = AddSharedString(runs);
  const int style = styles_.AddCellXf(0, 0, u"center", u"left", fontIndex, false);
  rowsXml_ += InsertIntoElement(MakeSheetRow(1, row, rowHeight_), CellMarkup(index, row, 1, style));
  rowCount_ += 1;
  rowHeight_ = 0;
}

void CXlsxTableWriter::AppendBlankRow() {
  rowsXml_ += MakeSheetRow(1, rowCount_ + 1, kBlankRowHeight);
  rowCount_ += 1;
}

int CXlsxTableWriter::AddSharedString(const WString& runs) {
  parts_.AddSharedString(runs);
  sharedStringCount_ += 1;
  return sharedStringCount_ - 1;
}

bool CXlsxTableWriter::FindNumberText(int index, WString& numberText) const {
  if (index < 0) return false;
  for (std::size_t i = 0; i < numberItems_.size(); ++i) {
    if (numberItems_[i] == index) {
      numberText = numberTexts_[i];
      return true;
    }
  }
  return false;
}

WString CXlsxTableWriter::CellMarkup(int index, int row, int column, int format) {
  WString numberText;
  const bool isNumber = FindNumberText(index, numberText);
  if (index >= 0 && !isNumber) sharedStringReferences_ += 1;
  return MakeSheetCell(index, row, column, format, isNumber, numberText);
}

void CXlsxTableWriter::AddTable(const nsPDFData::CLogicTable& table) {
  if (table.rowBounds.size() < 2 || table.colBounds.size() < 2) return;
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  CSheetTableGrid grid(rowCount_, rows, columns);
  MergeColumnWidths(columnWidths_, table.colBounds);
  for (int i = 0; i < rows; ++i) {
    const double gap = static_cast<double>(table.rowBounds[static_cast<std::size_t>(i) + 1]) -
                       table.rowBounds[static_cast<std::size_t>(i)];
    grid.rowElements[static_cast<std::size_t>(i)] =
        MakeSheetRow(columns, rowCount_ + i + 1, static_cast<float>(gap + kTableRowPadding));
  }
  for (const auto& cell : table.cells) {
    if (cell) AddTableCell(*cell, grid, table.colBounds);
  }
  rowCount_ += rows;
  for (int k = 0; k < rows; ++k) {
    WString cells;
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
    const WString text =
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
  const int format = styles_.AddCellXf(border, fill, u"center",
                                       AlignmentText(options_.cellAlignment), fontIndex, wrap);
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

WString CXlsxTableWriter::BuildCellText(const std::vector<const nsPDFData::CTextLine*>& lines,
                                        float startX, int& fontIndex) {
  WString text;
  const bool multiLine = lines.size() > 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += BuildLineRuns(*lines[i], true, i > 0, !multiLine, fontIndex, startX,
                          multiLine && i + 1 < lines.size());
  }
  return text;
}

WString CXlsxTableWriter::BuildLineRuns(const nsPDFData::CTextLine& line, bool cellMode,
                                        bool notFirst, bool onlyLine, int& fontIndex, float startX,
                                        bool lineBreak) {
  const std::vector<const nsPDFData::CTextWord*> words = WordsOf(line);
  if (words.empty()) return {};
  const nsPDFData::CTextWord& firstWord = *words.front();
  const bool keep = options_.keepFormatting;
  WString out;
  float prevEnd = startX;
  bool linked = false;
  for (const nsPDFData::CTextWord* word : words) {
    const bool isFirst = word == words.front();
    const bool isLast = word == words.back();
    float gap = 0;
    const bool prependSpace = isFirst && cellMode && notFirst && !runContext_.breakBetweenLines;
    if (words.size() == 1 && (!cellMode || onlyLine)) {
      WString number = word->text;
      if (NormalizeNumberText(number)) {
        numberItems_.push_back(sharedStringCount_);
        numberTexts_.push_back(number);
      }
    }
    out += BuildWordRun(runContext_, keep, *word, firstWord, prevEnd, prependSpace, gap, isFirst,
                        lineBreak, isLast);
    const float size =
        keep ? static_cast<float>(static_cast<int>(word->format.size)) : kPlainRunSize;
    if (isFirst && (!cellMode || !notFirst)) {
      fontIndex = styles_.AddFont(word->format.fontFamily, static_cast<int>(size));
    }
    const TextExtent extent = MeasureRunText(runContext_, word->text, word->format.fontFamily,
                                             keep ? word->format.size : kPlainRunSize,
                                             word->format.bold != 0, word->format.italic != 0);
    rowHeight_ = std::max(rowHeight_, std::max(extent.height, line.rect.height));
    // The next gap starts where this word ends on the page: its measured width at the cell's
    // size would count the difference of sizes as blank space.
    prevEnd = word->rect.x + word->rect.width;
    if (!word->linkText.empty() && !linked && keep) {
      if (!HasHyperlinkAt(hyperlinks_, currentCellRef_)) {
        hyperlinks_.push_back({currentCellRef_, word->linkText});
      }
      linked = true;
    }
    if (cellMode) cellTextWidth_ += extent.width + gap;
  }
  return out;
}

WString CXlsxTableWriter::BuildSheetContent() const {
  WString lastCell;
  if (!columnWidths_.empty()) {
    lastCell = CellReference(static_cast<int>(columnWidths_.size()), std::max(rowCount_, 1));
  }
  WString content = MakeSheetDimension(lastCell) + MakeSheetViews(!rowsXml_.empty()) +
                    MakeSheetFormatPr() + BuildSheetCols(columnWidths_) + MakeSheetData(rowsXml_);
  if (mergeCount_ > 0) content += MakeMergeCells(mergeCellsXml_, mergeCount_);
  content += MakePhoneticPr() + BuildSheetHyperlinks(hyperlinks_) +
             MakePageSetup(static_cast<int>(hyperlinks_.size()));
  return content;
}
