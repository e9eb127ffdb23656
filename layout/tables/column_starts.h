#pragma once
// Cells of a table read from the text that the em rule left joined: a cell's text printed so
// close to the next column's left edge that no gap cut them apart.
#include <vector>

#include "model/text_grid.h"

// A left edge of a column of text: the words starting from `from` to `to`, the rows they stand
// in, and whether some row has a piece of its own starting there (a cell the gaps set apart).
struct TextColumnStart {
  float from = 0;
  float to = 0;
  std::vector<float> rowTops;
  bool leads = false;
};

// The left edges where words of at least three rows start and which few words of the rows
// between them run across.
std::vector<TextColumnStart> FindTextColumnStarts(const std::vector<GridPiece>& pieces);

// The pieces with every one-line piece cut in front of a word, apart from the one before it,
// that starts on such an edge, when the edge leads a piece in some row or the word before is a
// figure ending on the edge of a column of figures (a right-aligned column against a
// left-aligned one, on a page without the headings that part them). Other pieces pass
// unchanged, in order.
std::vector<GridPiece> CutAtTextColumns(std::vector<GridPiece> pieces);
