#pragma once
// The text of a table in reading order, for outputs that show the table some other way (a
// picture of it) and still owe the reader its words.
#include <vector>

#include "foundation/wstring.h"
#include "model/logic_table.h"

namespace nsPDFData {

// Separates two cells of a row, and two rows, in TableTextByRows.
constexpr const char16_t* kCellSeparator = u" | ";
constexpr char16_t kRowSeparator = u'\n';

// The table's cells that hold content, in reading order: by first row, then by first column.
std::vector<const CLogicCell*> CellsInReadingOrder(const CLogicTable& table);

// The lines of a cell's content in reading order, depth first; a table nested in the content
// gives the lines of its own cells, in their reading order, where it stands.
void CollectCellTextLines(const CTextBase* content, std::vector<const CTextLine*>& lines);

// The rows top to bottom, each row's cells left to right (a merged cell where it starts), each
// cell's lines joined as one paragraph; empty cells and rows are left out.
WString TableTextByRows(const CLogicTable& table);

}  // namespace nsPDFData
