// Cuts the pieces of table text at the edges of its columns of figures. Figures of one column
// are printed right-aligned, so they end at the same x from row to row. A line is cut into
// pieces only at gaps wider than most of an em; where two columns' figures nearly touch, the gap
// alone cannot part them. The whole table can: when a figure ends on an edge that figures of
// other rows share, a column boundary lies in front of it, and the piece is cut there.
#include "layout/tables/number_columns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "layout/tables/piece_cuts.h"

namespace {

// Right edges this close to an edge's first one lie on that edge.
constexpr float kEdgeSlack = 1.5f;
// An edge is a column edge when figures of at least this many rows end on it.
constexpr int kMinEdgeRows = 3;
// A group of three digits this close (in ems) behind one to three digits is the same number
// written with a blank between its thousands, not the next column's figure.
constexpr float kThousandsBlankShare = 0.4f;
// Digits in front of a thousands group, at most.
constexpr std::size_t kMaxLeadingGroupDigits = 3;

struct FigureMark {
  float right = 0;
  float top = 0;
  bool startsPiece = false;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool AllDigits(const WString& text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// "12 500": three digits close behind one to three digits.
bool ThousandsGroup(const GridWord& before, const GridWord& word) {
  const float blank = word.rect.x - RightOf(before.rect);
  return word.text.size() == 3 && AllDigits(word.text) && AllDigits(before.text) &&
         !before.text.empty() && before.text.size() <= kMaxLeadingGroupDigits &&
         blank < kThousandsBlankShare * word.format.size;
}

bool CutsBefore(const GridWord& before, const GridWord& word,
                const std::vector<FigureEdge>& edges) {
  const FigureEdge* edge = FigureEdgeOf(word, edges);
  if (edge == nullptr || ThousandsGroup(before, word)) return false;
  if (FigureEdgeOf(before, edges) != nullptr) return true;
  return static_cast<int>(edge->leadingTops.size()) >= kMinEdgeRows;
}

}  // namespace

const FigureEdge* FigureEdgeOf(const GridWord& word, const std::vector<FigureEdge>& edges) {
  if (!IsFigureText(word.text)) return nullptr;
  const float right = RightOf(word.rect);
  for (const FigureEdge& edge : edges) {
    if (right >= edge.from && right <= edge.to) return &edge;
  }
  return nullptr;
}

std::vector<FigureEdge> FindFigureEdges(const std::vector<GridPiece>& pieces) {
  std::vector<FigureMark> marks;
  for (const GridPiece& piece : pieces) {
    if (piece.floating || piece.lines.size() != 1) continue;
    const std::vector<GridWord>& words = piece.lines.front().words;
    for (std::size_t w = 0; w < words.size(); ++w) {
      if (IsFigureText(words[w].text))
        marks.push_back({RightOf(words[w].rect), piece.rect.y, w == 0});
    }
  }
  std::stable_sort(marks.begin(), marks.end(),
                   [](const FigureMark& a, const FigureMark& b) { return a.right < b.right; });
  std::vector<FigureEdge> edges;
  for (const FigureMark& mark : marks) {
    if (edges.empty() || mark.right - edges.back().from > kEdgeSlack)
      edges.push_back({mark.right, mark.right, {}, {}});
    FigureEdge& edge = edges.back();
    edge.to = mark.right;
    AddRowTop(edge.rowTops, mark.top);
    if (mark.startsPiece) AddRowTop(edge.leadingTops, mark.top);
  }
  edges.erase(std::remove_if(edges.begin(), edges.end(),
                             [](const FigureEdge& e) {
                               return static_cast<int>(e.rowTops.size()) < kMinEdgeRows;
                             }),
              edges.end());
  return edges;
}

std::vector<std::size_t> FigureCutsIn(const GridPiece& piece,
                                      const std::vector<FigureEdge>& edges) {
  std::vector<std::size_t> starts;
  if (!CuttableLine(piece)) return starts;
  const std::vector<GridWord>& words = piece.lines.front().words;
  for (std::size_t w = 1; w < words.size(); ++w) {
    if (CutsBefore(words[w - 1], words[w], edges)) starts.push_back(w);
  }
  return starts;
}

std::vector<GridPiece> CutAtFigureColumns(std::vector<GridPiece> pieces) {
  const std::vector<FigureEdge> edges = FindFigureEdges(pieces);
  if (edges.empty()) return pieces;
  return CutPieces(std::move(pieces),
                   [&edges](const GridPiece& piece) { return FigureCutsIn(piece, edges); });
}
