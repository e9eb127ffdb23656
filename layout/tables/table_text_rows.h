#pragma once
// The text of a table area as rows of cell texts, for the grid builders that read a table's rows
// and columns from where its text stands rather than from drawn rules.
#include <vector>

#include "foundation/measure.h"
#include "layout/tables/rule_frames.h"

// Merges blocks whose vertical extents overlap into one row (the list ends ordered by top; the
// paragraphs of a merged block move to the end of the row's paragraphs).
void MergeBlocksIntoRows(BlockList& rows);
// Within each row, merges paragraphs whose horizontal extents overlap into one cell text; the
// row's paragraphs end ordered by left, their lines by top.
void MergeRowParagraphs(BlockList& rows);
// Cuts each row at the horizontal gaps that all its cell texts share. Lines whose words follow
// each other in the content stream stay together (a cell text that wraps), except, given the
// `walls` of ruled cells (CellWalls), entries stacked at the same heights in two or more cell
// texts, whose next words would have fit on the lines above them.
void SplitRowsAtCommonGaps(BlockList& rows, TextMeasureCallback measure,
                           const std::vector<RectF>* walls = nullptr);
// As SplitRowsAtCommonGaps, but any two lines may be cut apart.
void SplitRowsAtLineGaps(BlockList& rows, TextMeasureCallback measure);

// Replaces the bands of `a` (only y and height count) by their overlaps with the bands of `b`.
void OverlapByHeight(std::vector<RectF>& a, const std::vector<RectF>& b);
