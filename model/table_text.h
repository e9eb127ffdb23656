#pragma once
// The text of a table in reading order, for outputs that show the table some other way (a
// picture of it) and still owe the reader its words.
#include "foundation/wstring.h"
#include "model/logic_table.h"

namespace nsPDFData {

// Separates two cells of a row, and two rows, in TableTextByRows.
constexpr const char16_t* kCellSeparator = u" | ";
constexpr char16_t kRowSeparator = u'\n';

// The rows top to bottom, each row's cells left to right (a merged cell where it starts), each
// cell's lines joined as one paragraph; empty cells and rows are left out.
WString TableTextByRows(const CLogicTable& table);

}  // namespace nsPDFData
