#pragma once
// Text rows of a table area, for the grid builders that find rows and columns in the text rather
// than in drawn rules. The blocks copied out of the area become rows (blocks at the same height
// join), the side-by-side paragraphs of a row that overlap become one cell text, and a row whose
// cell texts all leave free space at one height is cut there into sub-rows.
#include <vector>

#include "layout/tables/rule_frames.h"
#include "model/page_model.h"

// Sorts the blocks by top and joins each block that overlaps the growing row above it in height.
void MergeBlocksIntoRows(BlockList& rows);
// Joins the horizontally overlapping paragraphs of every row and orders them by left.
void MergeRowParagraphs(BlockList& rows);
// Cuts rows at the free bands every cell text shares; two lines whose words follow each other in
// the content stream stay together (the data-structure method).
void SplitRowsAtCommonGaps(BlockList& rows, TextMeasureCallback measure);
// The same, judging every pair of lines by its geometry alone (the individual-data method).
void SplitRowsAtLineGaps(BlockList& rows, TextMeasureCallback measure);
// Replaces `a` by every overlap in height of one of its bands with one of `b`'s.
void OverlapByHeight(std::vector<RectF>& a, const std::vector<RectF>& b);
