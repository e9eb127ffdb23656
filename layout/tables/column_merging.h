#pragma once
// Columns of a grid read from the text that are one column of the table: reading columns by
// right edges gives a left-aligned heading over right-aligned figures a column of its own, since
// the heading ends before the figures begin. Seen over the whole table, the heading fills a row the
// figures leave empty, beside no figure, so the two are one column.
#include <cstddef>
#include <vector>

#include "model/geometry.h"

// A piece placed in the grid: its 1-based row and column, and whether it is alone in its row.
struct PlacedPiece {
  std::size_t piece = 0;
  RectF rect;
  int row = 0;
  int column = 0;
  bool alone = true;
};

// Merges every thin column (a few pieces, none alone in its row) into a neighbouring column
// that holds at least twice as many pieces and none in the same rows: the neighbour to its
// right when that one qualifies, else the one to its left.
// `columnBounds` loses the boundary between the two.
void MergeSplitColumns(std::vector<PlacedPiece>& cells, std::vector<float>& columnBounds);
