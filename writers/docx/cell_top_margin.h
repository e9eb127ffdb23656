#pragma once
// The room above the text of a table's cells. The flow gives a gap above a cell's first paragraph
// as that paragraph's space before and, where it is too tall for that, as empty paragraphs of
// exact height (spacers) before it. Where every cell of a table opens with the same gap, the
// table gives that room as its cells' top margin instead, and the cells are written without
// those paragraphs and with no space before their first one: a table of many cells carries the
// gap once. Tables whose cells differ keep their gaps: readers do not agree on a row whose cells
// have top margins of their own.
#include "model/logic_table.h"

namespace docx {

// The spacers a cell's content opens with: their height and the first child after them.
struct LeadingSpacers {
  int height = 0;  // twips
  nsPDFData::NodeList::const_iterator rest;
};
LeadingSpacers LeadingSpacersOf(const nsPDFData::CTextLine& content);

// The space before (twips) a paragraph's w:spacing gives it: none below 0, and none where the
// paragraph has no line rule, since then no w:spacing is written.
int WrittenSpaceBefore(const nsPDFData::CTextLine& paragraph);

// The top margin (twips) the table's cells share instead of their opening gaps: the gap when
// every cell of the grid opens with the same one, its spacers and the space before the
// paragraph of text that follows them, and no cell spans rows; else 0.
int SharedCellTopMargin(const nsPDFData::CLogicTable& table);

}  // namespace docx
