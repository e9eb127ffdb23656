#pragma once
// The worksheet markup of the table-path workbook: cell references, rows, cells, column widths,
// merged ranges, links and the fixed elements around the sheet data, each built as text.
#include <vector>

#include "foundation/wstring.h"

// One link on a sheet: the cell that carries it and its target as the page gave it.
struct SheetHyperlink {
  WString cellRef;
  WString target;
};

// A namespace or relationship type of the package format: the schema host and `path`.
WString OfficeSchemaUri(const char16_t* path);

// Column letters of a 0-based column index: 0 "A", 25 "Z", 26 "AA", 702 "AAA".
WString ColumnLetters(int index);
// A1 reference of a 1-based column and row: (2, 3) is "B3".
WString CellReference(int column, int row);
// The element with `content` put before its first "</".
WString InsertIntoElement(const WString& element, const WString& content);

// The used range: "A1" without column widths, else "A1:" and the last cell.
WString MakeSheetDimension(const WString& lastCell);
WString MakeSheetViews(bool hasRows);
WString MakeSheetFormatPr();
// One col per width (points), or nothing when there are none.
WString BuildSheetCols(const std::vector<float>& widths);
// The same for widths already in characters of the default font.
WString BuildSheetColsInChars(const std::vector<float>& widths);
WString MakeSheetData(const WString& rows);
WString MakeMergeCells(const WString& mergeCells, int count);
WString MakePhoneticPr();
WString BuildSheetHyperlinks(const std::vector<SheetHyperlink>& links);
// pageMargins and pageSetup; the printer settings relationship follows the links.
WString MakePageSetup(int linkCount);
// The sheet's relationships: its links, then the printer settings.
WString MakeSheetRels(const std::vector<SheetHyperlink>& links);

// An empty row element covering `columns` columns.
WString MakeSheetRow(int columns, int row, float height);
// A cell: without value when `sharedString` is -1, a number when `isNumber`, else the shared
// string's index.
WString MakeSheetCell(int sharedString, int row, int column, int format, bool isNumber,
                      const WString& numberText);
WString MakeMergeCell(const WString& first, const WString& last);

// Widens `widths` (points, column A first) to hold the columns between `bounds`: each column
// becomes as wide as the widest table column at its position.
void MergeColumnWidths(std::vector<float>& widths, const std::vector<float>& bounds);

// A link target made safe for a relationship's Target attribute: control characters
// percent-encoded, then escaped as an attribute value.
WString SafeLinkTarget(const WString& target);
