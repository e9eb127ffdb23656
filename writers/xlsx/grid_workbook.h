#pragma once
// The workbook of the data-structure path: each grid table becomes one worksheet whose cells
// sit at their grid positions, columns as wide and rows as high as their text, every cell a
// shared string of its own unless it holds a single number.
#include <set>
#include <vector>

#include "model/text_grid.h"
#include "writers/xlsx/cell_runs.h"
#include "writers/xlsx/cell_styles.h"
#include "writers/xlsx/xlsx_parts.h"

// Column widths in characters of the default font, column A first.
std::vector<float> GridColumnWidths(const GridTable& table);
// Row heights in points, row 1 first.
std::vector<float> GridRowHeights(const GridTable& table);

class CGridWorkbook {
 public:
  // `folder`: the package working folder (the templates are already in it).
  CGridWorkbook(WString folder, int pageCount, bool oneSheet, bool keepFormatting,
                TextMeasureCallback measure);

  // False when the sheet or its relationships could not be written.
  bool WriteSheet(int sheet, const GridTable& table);
  // Writes the sheets the workbook lists but no page gave, then the package parts. False when
  // any of them could not be written.
  bool WriteParts();

 private:
  std::string CellMarkup(const GridTable& table, int row, int column);
  std::string SheetContent(const GridTable& table);

  CXlsxPartWriter parts_;
  CCellStyleRegistry styles_;
  RunMeasureContext runContext_;
  RunFormatting formatting_ = RunFormatting::kPlain;
  int emptyStyle_ = 0;
  int textStyle_ = 0;
  int itemCount_ = 0;
  std::set<int> written_;
  bool failed_ = false;
};
