#pragma once
// The options of a spreadsheet job, as the converter passes them on.

// What a spreadsheet job writes.
enum class SheetFileKind {
  kWorkbook,   // one Excel workbook
  kCsvFolder,  // a folder of comma-separated value files
};

enum class CellAlignment : int {
  kLeft = 1,
  kCenter = 2,
  kRight = 3,
};

struct TableSheetOptions {
  SheetFileKind fileKind = SheetFileKind::kWorkbook;
  bool oneSheet = false;          // one sheet (sheet.csv) for the document, else one per page
  bool keepFormatting = false;    // fonts, colours, borders, fills and links of the page
  bool allContent = true;         // false: only tables are written
  bool breakBetweenLines = true;  // the lines of a multi-line cell end in a line break
  bool padFirstWord = false;      // the indent before a line's first word becomes spaces
  CellAlignment cellAlignment = CellAlignment::kLeft;
  bool forceIndent = false;  // pads first words and aligns cells left
};
