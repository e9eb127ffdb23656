// Cuts the pieces of table text at the left edges of its columns of text. A column of text is
// printed left-aligned: its words start at one x from row to row, and no word of the rows
// between runs across that x. A line is cut into pieces only at gaps wider than most of an em;
// where a cell's text comes close to the next column (a date printed right against the region
// after it, a long name against the next cell), the gap alone cannot part them. The whole table
// can: where words of several rows start on one x and hardly any row runs a word across it, a
// column begins. A word starting on it starts a cell when some row has a cell of its own
// starting there, or when the word before it is a figure ending on the edge of a column of
// figures: two columns, aligned each its own way, meet there.
#include "layout/tables/column_starts.h"

#include <algorithm>
#include <cstddef>

#include "layout/tables/number_columns.h"
#include "layout/tables/piece_cuts.h"
#include "model/run_joining.h"

namespace {

// Left edges this close to an edge's first one lie on that edge: programs that print tables set
// the words of a column at one x, while the words of running text fall anywhere.
constexpr float kStartSlack = 0.5f;
// An edge is a column's when words of at least this many rows start on it.
constexpr int kMinStartRows = 3;
// At most this share of an edge's rows may have a word running across it between its first and
// last row (a heading or a note spanning columns); more, and the starts are chance alignments of
// running text.
constexpr float kMostCrossingShare = 0.25f;

struct StartMark {
  float x = 0;
  float top = 0;
  bool startsPiece = false;
};

const std::vector<GridWord>* LineWords(const GridPiece& piece) {
  if (piece.floating || piece.lines.size() != 1) return nullptr;
  return &piece.lines.front().words;
}

std::vector<StartMark> CollectStartMarks(const std::vector<GridPiece>& pieces) {
  std::vector<StartMark> marks;
  for (const GridPiece& piece : pieces) {
    const std::vector<GridWord>* words = LineWords(piece);
    if (words == nullptr) continue;
    for (std::size_t w = 0; w < words->size(); ++w)
      marks.push_back({(*words)[w].rect.x, piece.rect.y, w == 0});
  }
  std::stable_sort(marks.begin(), marks.end(),
                   [](const StartMark& a, const StartMark& b) { return a.x < b.x; });
  return marks;
}

std::vector<TextColumnStart> ClusterStarts(const std::vector<StartMark>& marks) {
  std::vector<TextColumnStart> clusters;
  for (const StartMark& mark : marks) {
    if (clusters.empty() || mark.x - clusters.back().from > kStartSlack)
      clusters.push_back({mark.x, mark.x, {}, false});
    TextColumnStart& cluster = clusters.back();
    cluster.to = mark.x;
    AddRowTop(cluster.rowTops, mark.top);
    cluster.leads = cluster.leads || mark.startsPiece;
  }
  return clusters;
}

// The rows from the edge's first row to its last in which a word runs across the edge.
int CrossingRows(const TextColumnStart& start, const std::vector<GridPiece>& pieces) {
  const auto [lowest, highest] = std::minmax_element(start.rowTops.begin(), start.rowTops.end());
  std::vector<float> crossing;
  for (const GridPiece& piece : pieces) {
    const std::vector<GridWord>* words = LineWords(piece);
    if (words == nullptr || piece.rect.y < *lowest || piece.rect.y > *highest) continue;
    const bool crosses = std::any_of(words->begin(), words->end(), [&](const GridWord& word) {
      return word.rect.x < start.from - kStartSlack && RightOf(word.rect) > start.to + kStartSlack;
    });
    if (crosses) AddRowTop(crossing, piece.rect.y);
  }
  return static_cast<int>(crossing.size());
}

bool IsColumnStart(const TextColumnStart& start, const std::vector<GridPiece>& pieces) {
  const int rows = static_cast<int>(start.rowTops.size());
  if (rows < kMinStartRows) return false;
  return static_cast<float>(CrossingRows(start, pieces)) <=
         kMostCrossingShare * static_cast<float>(rows);
}

const TextColumnStart* StartOf(const GridWord& word, const std::vector<TextColumnStart>& starts) {
  for (const TextColumnStart& start : starts) {
    if (word.rect.x >= start.from && word.rect.x <= start.to) return &start;
  }
  return nullptr;
}

// The cuts of a piece: before each word on a column start that is apart from the word before.
struct StartCuts {
  const std::vector<TextColumnStart>& starts;
  const std::vector<FigureEdge>& figureEdges;

  std::vector<std::size_t> In(const GridPiece& piece) const {
    std::vector<std::size_t> cuts;
    const std::vector<GridWord>& words = piece.lines.front().words;
    for (std::size_t w = 1; w < words.size(); ++w) {
      if (CutsBefore(words[w - 1], words[w])) cuts.push_back(w);
    }
    return cuts;
  }

  bool CutsBefore(const GridWord& before, const GridWord& word) const {
    const TextColumnStart* start = StartOf(word, starts);
    if (start == nullptr) return false;
    const float size = std::min(before.format.size, word.format.size);
    if (nsPDFData::BoxesTouch(before.rect, word.rect, size)) return false;
    return start->leads || FigureEdgeOf(before, figureEdges) != nullptr;
  }
};

}  // namespace

std::vector<TextColumnStart> FindTextColumnStarts(const std::vector<GridPiece>& pieces) {
  std::vector<TextColumnStart> starts;
  for (TextColumnStart& cluster : ClusterStarts(CollectStartMarks(pieces))) {
    if (IsColumnStart(cluster, pieces)) starts.push_back(std::move(cluster));
  }
  return starts;
}

std::vector<GridPiece> CutAtTextColumns(std::vector<GridPiece> pieces) {
  const std::vector<TextColumnStart> starts = FindTextColumnStarts(pieces);
  if (starts.empty()) return pieces;
  const std::vector<FigureEdge> figureEdges = FindFigureEdges(pieces);
  const StartCuts cuts{starts, figureEdges};
  return CutPieces(std::move(pieces), [&cuts](const GridPiece& piece) { return cuts.In(piece); });
}
