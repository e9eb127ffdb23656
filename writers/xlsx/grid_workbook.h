#pragma once
// The workbook of the data-structure path: each grid table becomes one worksheet whose cells
// sit at their grid positions, columns as wide and rows as high as their text, every cell a
// shared string of its own unless it holds a single number.
#include <set>
#include <string>
#include <vector>

#include "model/text_grid.h"
#include "writers/xlsx/cell_runs.h"
#include "writers/xlsx/cell_styles.h"
#include "writers/xlsx/sheet_markup.h"
#include "writers/xlsx/xlsx_parts.h"

// Column widths in characters of the default font, column A first: from the widest piece of
// each column (points), or from the table's pieces.
std::vector<float> ColumnWidthsInChars(std::vector<float> widest);
std::vector<float> GridColumnWidths(const GridTable& table);
// Row heights in points: one grid row's, or the table's, row 1 first.
float GridRowHeight(const GridTable& table, const std::vector<int>& row);
std::vector<float> GridRowHeights(const GridTable& table);

class CGridWorkbook {
 public:
  // `folder`: the package working folder (the templates are already in it).
  // `maxSheetRows`: the rows one sheet may hold; a one-sheet job's rows go on in further sheets
  // past it.
  CGridWorkbook(WString folder, int pageCount, bool oneSheet, bool keepFormatting,
                TextMeasureCallback measure, int maxSheetRows = kMaxSheetRows);

  // False when the sheet or its relationships could not be written.
  bool WriteSheet(int sheet, const GridTable& table);
  // One sheet of all pages: each page's rows are rendered as the page comes, where `placement`
  // puts them (their shared strings and styles taken in the order the sheet lists them), so that
  // only their markup is kept; the sheet is written with the last page, as wide as `stacker`'s
  // widest page. Rows past the most a sheet may hold go on in a second sheet, and so on.
  void AddStackedPage(const GridTable& page, const GridStacker::Placement& placement);
  bool WriteStackedSheets(const GridStacker& stacker);
  // Writes the sheets the workbook lists but no page gave, then the package parts. False when
  // any of them could not be written.
  bool WriteParts();

 private:
  // Where a cell's text is spaced from: the grid's boundaries, or its own first line (a stacked
  // sheet has no boundaries of its own).
  enum class CellOrigin { kGrid, kOwnLine };
  // A stacked page's row as rendered: where its cells' markup ends in stackedCells_, how many
  // cells it has (the sheet fills it out to its width) and its height.
  struct StackedRow {
    std::size_t end = 0;
    int cells = 0;
    float height = 0;
  };

  // The cell of grid slot (row, column) in sheet row `sheetRow` (0-based).
  std::string CellMarkup(const GridTable& table, int row, int column, int sheetRow,
                         CellOrigin origin);
  std::string SheetContent(const GridTable& table);
  bool WriteSheetContent(int sheet, const std::string& content);
  // Writes stacked rows first..end-1 (0-based) as `sheet`, each filled out to `columns` cells.
  bool WriteStackedRows(int sheet, int first, int end, int columns,
                        const std::vector<float>& widths);
  // Writes the sheet's relationships after its part (`partWritten`) and notes the sheet written.
  bool FinishSheet(int sheet, bool partWritten);

  CXlsxPartWriter parts_;
  CCellStyleRegistry styles_;
  RunMeasureContext runContext_;
  RunFormatting formatting_ = RunFormatting::kPlain;
  int emptyStyle_ = 0;
  int textStyle_ = 0;
  int itemCount_ = 0;
  int maxSheetRows_ = kMaxSheetRows;
  std::set<int> written_;
  std::string stackedCells_;
  std::vector<StackedRow> stackedRows_;
  std::vector<float> stackedWidest_;  // per column, the widest stacked piece (points)
  bool failed_ = false;
};
