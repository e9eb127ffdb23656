#pragma once
// The room above the text of a table's cells. The flow gives a gap above a cell's first paragraph
// that is too tall for space before as empty paragraphs of exact height (spacers). Where every
// cell of a table opens with the same gap, the table gives that room as its cells' top margin
// instead, and the cells are written without those paragraphs: a table of many cells carries
// the gap once. Tables whose cells differ keep their spacers: readers do not agree on a row
// whose cells have top margins of their own.
#include "model/logic_table.h"

namespace docx {

// The spacers a cell's content opens with: their height and the first child after them.
struct LeadingSpacers {
  int height = 0;  // twips
  nsPDFData::NodeList::const_iterator rest;
};
LeadingSpacers LeadingSpacersOf(const nsPDFData::CTextLine& content);

// The top margin (twips) the table's cells share instead of their leading spacers: their height
// when every cell of the grid opens with spacers of that height followed by a paragraph of
// text, and no cell spans rows; else 0.
int SharedCellTopMargin(const nsPDFData::CLogicTable& table);

}  // namespace docx
