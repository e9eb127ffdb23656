#pragma once
// The individual-data grid builder: every text line and every column of values of a table area is
// a datum of its own, so the table gets a row between any two lines and a full-height column rule
// in every channel free in all rows.
#include <memory>

#include "layout/tables/rule_frames.h"
#include "layout/tables/text_grid_parts.h"

// Snaps the area's rules, arranges the text copies into rows cut between any two lines (the list
// is left rearranged; the caller still owns it), stretches or adds the row and column rules and
// builds the table on those positions; null when they give no grid.
std::unique_ptr<nsPDFData::CLogicTable> BuildTableByIndividualData(
    BlockList& copies, CPageArea& area, const nsPDFData::CTextPage& page);

// A row pair for every two consecutive rows, and the channels free in every row.
struct RowGapsAndPairs {
  std::vector<RowPair> pairs;
  GapList channels;
};
RowGapsAndPairs CollectRowGapsAndPairs(const BlockList& rows, const CPageArea& area);

// The table on the area's rule positions plus the new row and column positions (rules are
// stretched over the whole area or added); null when the positions give no grid.
std::unique_ptr<nsPDFData::CLogicTable> BuildIndividualDataGrid(BlockList& rows, CPageArea& area,
                                                                const RowGapsAndPairs& found);
