#pragma once
// Cutting the one-line pieces of rule-less table text into smaller pieces at chosen words, for
// the passes that find column boundaries a gap alone did not show.
#include <cstddef>
#include <functional>
#include <vector>

#include "model/text_grid.h"

// Whether the piece is one line of two words or more, the only kind a column boundary can cut.
bool CuttableLine(const GridPiece& piece);

// Adds the row whose lines stand at `top` to `tops`, unless a row within a point of it is there:
// the lines of one row may stand a little apart.
void AddRowTop(std::vector<float>& tops, float top);

// The indices of the words of a cuttable piece that start a new piece, ascending, none of them
// the first word; none for a piece that stays whole.
using PieceCuts = std::function<std::vector<std::size_t>(const GridPiece&)>;

// The pieces, in order, with every cuttable one cut where `cutsIn` says; each new piece spans its
// words across and the line's height down.
std::vector<GridPiece> CutPieces(std::vector<GridPiece> pieces, const PieceCuts& cutsIn);
