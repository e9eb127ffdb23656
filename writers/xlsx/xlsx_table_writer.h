#pragma once
// The workbook writer of the table path: every text line of a page becomes one row in column
// A, every ruled table becomes rows of cells at their columns with its merged ranges, and the
// workbook holds one sheet per page or one sheet for the whole document.
#include <memory>
#include <set>
#include <vector>

#include "model/logic_table.h"
#include "model/text_page.h"
#include "writers/xlsx/cell_runs.h"
#include "writers/xlsx/cell_styles.h"
#include "writers/xlsx/sheet_markup.h"
#include "writers/xlsx/table_sheet_options.h"
#include "writers/xlsx/xlsx_parts.h"

// One table laid out before its rows join the sheet: an empty row element per table row and the
// cell markup of every slot, row by row.
struct CSheetTableGrid {
  CSheetTableGrid(int firstRowOffset, int rows, int columns);
  std::vector<std::string> rowElements;
  std::vector<std::string> cellMarkup;
  int firstRowOffset = 0;
  int columns = 0;
};

// Where a line's runs stand: in a table cell or a text row of its own, and in a cell, which of
// the cell's lines it is.
struct LineRunsPlace {
  bool inCell = false;
  bool afterFirstLine = false;  // in a cell: every line but the first
  bool onlyLine = true;         // in a cell: the cell's one line
  bool lineBreak = false;       // a line of the same cell follows
};

class CXlsxTableWriter {
 public:
  // `workFolder`: a fresh folder for the package (the templates are already in it).
  // `maxSheetRows`: the rows one sheet may hold; a one-sheet job's pages go on in further sheets
  // past it.
  CXlsxTableWriter(const TableSheetOptions& options, TextMeasureCallback measure, int pageCount,
                   WString workFolder, int maxSheetRows = kMaxSheetRows);

  void AddPage(const nsPDFData::CTextPage& page, int position);
  // Writes the sheets not written yet and the package parts into the working folder. False when
  // any of them could not be written.
  bool WriteParts();

 private:
  // Where the sheet stood before a page: what a one-sheet job takes back when the page's rows
  // would pass the rows a sheet may hold and go to the next sheet instead.
  struct SheetMark {
    std::size_t rowsXml = 0;
    std::size_t mergeCellsXml = 0;
    std::size_t hyperlinks = 0;
    std::size_t tableGapStart = 0;
    std::size_t tableGapEnd = 0;
    int rows = 0;
    int merges = 0;
    int references = 0;
    std::vector<float> columnWidths;
    float rowHeight = 0;
    float cellTextWidth = 0;
  };

  void AddPageRows(const nsPDFData::CTextPage& page);
  SheetMark MarkSheet() const;
  void RewindSheet(const SheetMark& mark);
  void AddBlock(const nsPDFData::CTextLine& block);
  void AddSheetRows(const nsPDFData::CTextLine& container, int& fontIndex);
  void AddTextRow(const nsPDFData::CTextLine& line, const nsPDFData::CTextLine& container,
                  int& fontIndex);
  void AppendBlankRow();
  // The rich text of a cell's lines, joined by line breaks.
  std::string BuildCellText(const std::vector<const nsPDFData::CTextLine*>& lines, float startX,
                            int& fontIndex);
  // A table and the blank row after it; a table marked to go on from the one above joins it
  // when that one was the last thing written.
  void AddTableAndGap(const nsPDFData::CLogicTable& table);
  // The table's rows but its first `skippedRows`.
  void AddTable(const nsPDFData::CLogicTable& table, int skippedRows);
  void AddTableCell(const CLogicCell& cell, CSheetTableGrid& grid,
                    const std::vector<float>& colBounds);
  // The runs of one line. In a cell, the cell's font comes from its first line, and only a cell
  // of one line may be a number.
  std::string BuildLineRuns(const nsPDFData::CTextLine& line, const LineRunsPlace& place,
                            int& fontIndex, float startX);
  // Adds the cell's shared-string item and gives its index.
  int AddSharedString(const std::string& runs);
  bool FindNumberText(int index, CellNumber& number) const;
  std::string CellMarkup(int index, int row, int column, int format);
  // The sheet's whole part: the XML declaration, the worksheet and all it holds.
  std::string BuildSheetPart() const;
  bool WriteSheet(int sheet);
  void ResetSheet();

  TableSheetOptions options_;
  RunMeasureContext runContext_;
  CCellStyleRegistry styles_;
  CXlsxPartWriter parts_;
  int pageCount_ = 0;
  float cellTextWidth_ = 0;
  float rowHeight_ = 0;
  int sharedStringCount_ = 0;
  int sharedStringReferences_ = 0;
  int rowCount_ = 0;
  int mergeCount_ = 0;
  std::string mergeCellsXml_;
  std::string rowsXml_;
  std::string currentCellRef_;
  std::vector<float> columnWidths_;
  std::vector<SheetHyperlink> hyperlinks_;
  std::vector<int> numberItems_;
  std::vector<CellNumber> numberTexts_;
  std::set<int> sheetsWritten_;
  // Where the blank row after the last table written starts and ends in rowsXml_ (0: none).
  std::size_t tableGapStart_ = 0;
  std::size_t tableGapEnd_ = 0;
  bool writeFailed_ = false;
  int maxSheetRows_ = kMaxSheetRows;
  int oneSheetCount_ = 1;  // one-sheet jobs: the sheet the rows go into now
};
