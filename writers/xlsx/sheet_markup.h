#pragma once
// The worksheet markup of the table-path workbook: cell references, rows, cells, column widths,
// merged ranges, links and the fixed elements around the sheet data, each built as UTF-8 text.
#include <string>
#include <vector>

#include "foundation/wstring.h"

// One link on a sheet: the cell that carries it and its target as the page gave it.
struct SheetHyperlink {
  std::string cellRef;
  WString target;
};

// A namespace or relationship type of the package format: the schema host and `path`.
std::string OfficeSchemaUri(const char* path);

// Column letters of a 0-based column index: 0 "A", 25 "Z", 26 "AA", 702 "AAA".
std::string ColumnLetters(int index);
// A1 reference of a 1-based column and row: (2, 3) is "B3".
std::string CellReference(int column, int row);
// The element with `content` put before its first "</".
std::string InsertIntoElement(const std::string& element, const std::string& content);

// The used range: "A1" without column widths, else "A1:" and the last cell.
std::string MakeSheetDimension(const std::string& lastCell);
// The most rows a worksheet may have: readers leave out every row past it.
constexpr int kMaxSheetRows = 1048576;

// Whether a sheet has rows: a sheet with some selects its first cell and is the selected tab.
enum class SheetRows { kNone, kSome };
std::string MakeSheetViews(SheetRows rows);
std::string MakeSheetFormatPr();
// One col per width (points), or nothing when there are none.
std::string BuildSheetCols(const std::vector<float>& widths);
// The same for widths already in characters of the default font.
std::string BuildSheetColsInChars(const std::vector<float>& widths);
std::string MakeSheetData(const std::string& rows);
std::string MakeMergeCells(const std::string& mergeCells, int count);
std::string MakePhoneticPr();
std::string BuildSheetHyperlinks(const std::vector<SheetHyperlink>& links);
// pageMargins and pageSetup; the printer settings relationship follows the links.
std::string MakePageSetup(int linkCount);
// The sheet's relationships: its links, then the printer settings.
std::string MakeSheetRels(const std::vector<SheetHyperlink>& links);

// An empty row element covering `columns` columns.
std::string MakeSheetRow(int columns, int row, float height);
// What a cell's value is: the index of a shared string, or the number `numberText`.
enum class SheetCellValue { kSharedString, kNumber };
// A cell: without value when `sharedString` is -1, else the number or the shared string's index.
std::string MakeSheetCell(int sharedString, int row, int column, int format, SheetCellValue value,
                          const std::string& numberText);
std::string MakeMergeCell(const std::string& first, const std::string& last);

// Widens `widths` (points, column A first) to hold the columns between `bounds`: each column
// becomes as wide as the widest table column at its position.
void MergeColumnWidths(std::vector<float>& widths, const std::vector<float>& bounds);

// A link target made safe for a relationship's Target attribute: control characters
// percent-encoded, then escaped as an attribute value.
std::string SafeLinkTarget(const WString& target);
