#pragma once
// The columns of a table read from the alignment of its text as a whole, for the data-structure
// grid builder: cell texts that join the figures of two columns printed nearly touching are
// parted where a column of figures ends, and a channel that only parts a column's heading from
// its figures is no column boundary.
#include <vector>

#include "layout/tables/text_grid_parts.h"
#include "model/geometry.h"
#include "model/text_line.h"

// The cells of the rows: each row's cell texts, cut at the edges of columns of figures.
struct RowCells {
  std::vector<std::vector<RectF>> cells;  // per row, left to right
  std::vector<GapList> figureGaps;        // per row, the gaps of the cuts
  std::vector<RectF> cuts;                // each cut's gap, as high as its cell text
};

RowCells ReadRowCells(const std::vector<nsPDFData::CTextLine*>& rows);

// Whether x lies in the gap of a cut made in `paragraph`.
bool InFigureCut(const RowCells& cells, const RectF& paragraph, float x);

// The channels without those that part one column of the table: the cells on their two sides
// fill complementary rows, one side a few (MergeSplitColumns). A channel holding a drawn rule
// (a position of `columnPositions`) stays.
GapList DropSplitChannels(const GapList& channels, const RowCells& cells,
                          const std::vector<float>& columnPositions, const RectF& area);
