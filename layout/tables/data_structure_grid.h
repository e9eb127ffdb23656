#pragma once
// The data-structure grid builder: a table whose rows and columns are read from the alignment of
// its text, with virtual rules added where no drawn rule separates them.
#include <memory>
#include <vector>

#include "layout/tables/rule_frames.h"
#include "layout/tables/text_grid_parts.h"

// Snaps the area's rules, arranges the text copies into rows (the list is left rearranged; the
// caller still owns it), adds the virtual rules and builds the grid and cells from the area's
// rules as the border method does; null when they give no grid.
std::unique_ptr<nsPDFData::CLogicTable> BuildTableByDataStructure(BlockList& copies,
                                                                  CPageArea& area,
                                                                  const nsPDFData::CTextPage& page);

// Edits the area's rule lists so that they separate the rows and the columns the text shows.
void AddVirtualRules(BlockList& rows, CPageArea& area);

// The paragraphs of the row that lie between the two gaps, in order.
std::vector<const nsPDFData::CTextBase*> CollectParagraphsBetween(const GapInterval& left,
                                                                  const GapInterval& right,
                                                                  const nsPDFData::CTextLine& row);
// Whether the text of `below` follows that of `above` directly in the content stream.
bool ContinuesInNextRow(const std::vector<const nsPDFData::CTextBase*>& above,
                        const std::vector<const nsPDFData::CTextBase*>& below);
// Whether two consecutive lines of the paragraph lie one under the other and follow each other
// in the content stream: a cell text that runs on over several lines.
bool ParagraphWraps(const nsPDFData::CTextLine& paragraph);
