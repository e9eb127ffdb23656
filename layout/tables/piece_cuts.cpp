// Cuts one-line pieces of table text at given words: each run of words between two cuts becomes
// a piece of its own, as wide as its words and as tall as the line.
#include "layout/tables/piece_cuts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// Lines whose tops are this close are one row.
constexpr float kSameRowSlack = 1;

GridPiece PieceOfWords(const GridPiece& whole, std::vector<GridWord> words) {
  const RectF& line = whole.rect;
  const float left = words.front().rect.x;
  const float right = RightOf(words.back().rect);
  GridPiece piece;
  piece.rect = RectF{left, line.y, right - left, line.height};
  piece.lines.push_back(GridLine{piece.rect, std::move(words)});
  return piece;
}

}  // namespace

void AddRowTop(std::vector<float>& tops, float top) {
  const bool known = std::any_of(tops.begin(), tops.end(),
                                 [&](float t) { return std::abs(t - top) <= kSameRowSlack; });
  if (!known) tops.push_back(top);
}

bool CuttableLine(const GridPiece& piece) {
  return !piece.floating && piece.lines.size() == 1 && piece.lines.front().words.size() >= 2;
}

std::vector<GridPiece> CutPieces(std::vector<GridPiece> pieces, const PieceCuts& cutsIn) {
  std::vector<GridPiece> out;
  out.reserve(pieces.size());
  for (GridPiece& piece : pieces) {
    std::vector<std::size_t> starts;
    if (CuttableLine(piece)) starts = cutsIn(piece);
    if (starts.empty()) {
      out.push_back(std::move(piece));
      continue;
    }
    const std::vector<GridWord>& words = piece.lines.front().words;
    starts.insert(starts.begin(), 0);
    starts.push_back(words.size());
    for (std::size_t s = 0; s + 1 < starts.size(); ++s) {
      const auto from = words.begin() + static_cast<std::ptrdiff_t>(starts[s]);
      const auto to = words.begin() + static_cast<std::ptrdiff_t>(starts[s + 1]);
      out.push_back(PieceOfWords(piece, {from, to}));
    }
  }
  return out;
}
