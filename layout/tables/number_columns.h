#pragma once
// Cells of a table read from the text that the em rule left joined: two right-aligned numbers of
// neighbouring columns printed so close together that no gap cut them apart.
#include <cstddef>
#include <vector>

#include "model/figure_text.h"
#include "model/text_grid.h"

// A column edge of figures: the figures whose right edges lie from `from` to `to`, the rows
// they stand in, and the rows where such a figure starts its piece (a cell of its own).
struct FigureEdge {
  float from = 0;
  float to = 0;
  std::vector<float> rowTops;
  std::vector<float> leadingTops;
};

// The edges that figures of at least three rows of the pieces end on.
std::vector<FigureEdge> FindFigureEdges(const std::vector<GridPiece>& pieces);

// The edge the word ends on when it is a figure ending on one of `edges`; null otherwise.
const FigureEdge* FigureEdgeOf(const GridWord& word, const std::vector<FigureEdge>& edges);

// Where a one-line piece is cut: the indices of the words that start a new piece (none for a
// piece that stays whole).
std::vector<std::size_t> FigureCutsIn(const GridPiece& piece, const std::vector<FigureEdge>& edges);

// The pieces with every one-line piece cut in front of a figure that lies in a column of
// figures: one whose right edge is shared by figures of other rows of the same pieces. It is cut
// when the word before it is such a figure too, or when that column's figures stand as cells of
// their own in enough rows that the column is plain. Other pieces pass unchanged, in order.
std::vector<GridPiece> CutAtFigureColumns(std::vector<GridPiece> pieces);
