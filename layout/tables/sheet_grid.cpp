// Rebuilds a table from where the text stands, without drawn rules. Lines are cut into pieces
// where the gap between two words is wider than most of an em; pieces whose vertical spans
// overlap enough share a row unless they overlap horizontally; pieces that start left of where a
// column's first (leftmost-ending) piece ends share its column. Rows count top to bottom by
// bottom edge, columns left to right by right edge. Sorts are stable, so equal edges keep page
// order and the same page always gives the same table. Three decisions look at the whole table
// rather than one gap or one piece: figures joined under the em rule are cut apart where they
// end on the edge of a column of figures, text where it starts on the left edge of a column of
// text, and a column that reading by right edges split (a heading over figures aligned the
// other way) is merged again.
#include "layout/tables/sheet_grid.h"

#include <algorithm>
#include <memory>

#include "layout/tables/column_merging.h"
#include "layout/tables/column_starts.h"
#include "layout/tables/number_columns.h"
#include "layout/tables/region_grids.h"

namespace {

// A gap wider than this share of the next word's font size separates two cells.
constexpr float kCellGapShare = 0.8f;
// A piece belongs to a region when more than this share of its area lies inside.
constexpr float kRegionAreaShare = 0.6f;
// Two pieces share a row when they overlap vertically by more than this share of the first.
constexpr float kRowOverlapShare = 0.1f;
// Pieces that overlap horizontally by this share of the narrower one are in different rows.
constexpr float kHorizontalOverlapShare = 0.3f;

std::vector<const nsPDFData::CTextWord*> WordsOf(const nsPDFData::CTextLine& line) {
  std::vector<const nsPDFData::CTextWord*> words;
  for (const nsPDFData::CTextBase* object : line.words) {
    if (const auto* word = nsPDFData::AsWord(object)) words.push_back(word);
  }
  return words;
}

GridLine CopyLine(const nsPDFData::CTextLine& line) {
  GridLine copy{line.rect, {}};
  for (const nsPDFData::CTextWord* word : WordsOf(line)) copy.words.push_back(GridWordOf(*word));
  return copy;
}

// The lines of a floating object. A table gives only its children that are lines; paragraphs
// and blocks give the lines inside them.
void CollectFloatingLines(const nsPDFData::CTextLine& object, std::vector<GridLine>& lines) {
  for (const nsPDFData::CTextBase* child : object.children) {
    const auto* line = nsPDFData::AsLine(child);
    if (!line) continue;
    if (child->kind == nsPDFData::kTextLine) {
      lines.push_back(CopyLine(*line));
    } else if (object.kind != nsPDFData::kTextTable) {
      CollectFloatingLines(*line, lines);
    }
  }
}

// Appends the pieces of the line (as SplitLineIntoPieces makes them) to `pieces`.
void AppendLinePieces(const nsPDFData::CTextLine& line, PieceText text,
                      std::vector<GridPiece>& pieces) {
  const bool copied = text == PieceText::kCopied;
  const std::size_t first = pieces.size();
  const nsPDFData::CTextWord* previous = nullptr;
  for (const nsPDFData::CTextBase* object : line.words) {
    const nsPDFData::CTextWord* word = nsPDFData::AsWord(object);
    if (word == nullptr) continue;
    if (previous == nullptr ||
        kCellGapShare * word->format.size < word->rect.x - RightOf(previous->rect)) {
      GridPiece piece;
      piece.rect = RectF{word->rect.x, line.rect.y, word->rect.width, line.rect.height};
      if (copied) piece.lines.push_back(GridLine{piece.rect, {}});
      pieces.push_back(std::move(piece));
    }
    previous = word;
    GridPiece& piece = pieces.back();
    piece.rect.width = RightOf(word->rect) - piece.rect.x;
    if (copied) {
      piece.lines.front().rect = piece.rect;
      piece.lines.front().words.push_back(GridWordOf(*word));
    }
  }
  // An uncut line keeps its own rectangle.
  if (pieces.size() - first == 1) {
    pieces.back().rect = line.rect;
    if (copied) pieces.back().lines.front().rect = line.rect;
  }
}

// Appends the line's pieces that lie in the region to `out`, in their order.
void AddPieces(const nsPDFData::CTextLine& line, PieceText text, const RectF& region,
               std::vector<GridPiece>& out) {
  const std::size_t first = out.size();
  AppendLinePieces(line, text, out);
  const auto outside = [&region](const GridPiece& piece) {
    return !IsInRegion(region, piece.rect);
  };
  out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), outside),
            out.end());
}

// Whether a piece of the line can lie in the region: every piece spans the line's height, and a
// piece belongs to a region only with some height inside it. A search of a narrow strip of a
// page (the gap between two rules) then copies the words of the few lines crossing it, not of
// the whole page.
bool LineMayReachRegion(const nsPDFData::CTextLine& line, const RectF& region) {
  const float overlapHeight =
      std::min(BottomOf(region), BottomOf(line.rect)) - std::max(region.y, line.rect.y);
  return overlapHeight > 0;
}

// The lines of the page's flow in reading order, through its blocks, columns and paragraphs.
void CollectFlowPieces(const nsPDFData::CTextLine& container, const RectF& region, PieceText text,
                       std::vector<GridPiece>& pieces) {
  if (container.kind == nsPDFData::kTextLine) {
    if (LineMayReachRegion(container, region)) AddPieces(container, text, region, pieces);
    return;
  }
  for (const nsPDFData::CTextBase* child : container.children) {
    if (const auto* line = nsPDFData::AsLine(child)) CollectFlowPieces(*line, region, text, pieces);
  }
}

void AssignRows(std::vector<PlacedPiece>& cells, GridTable& table) {
  std::stable_sort(cells.begin(), cells.end(), [](const PlacedPiece& a, const PlacedPiece& b) {
    return BottomOf(a.rect) < BottomOf(b.rect);
  });
  int rows = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].row != 0) continue;
    PlacedPiece& seed = cells[i];
    seed.row = ++rows;
    if (table.rowBounds.empty()) table.rowBounds.push_back(seed.rect.y);
    table.rowBounds.push_back(BottomOf(seed.rect));
    std::vector<std::size_t> members{i};
    for (std::size_t k = i + 1; k < cells.size(); ++k) {
      PlacedPiece& cell = cells[k];
      if (cell.row != 0) continue;
      if (!(BottomOf(seed.rect) - cell.rect.y > kRowOverlapShare * seed.rect.height)) continue;
      const bool clash = std::any_of(members.begin(), members.end(), [&](std::size_t m) {
        return OverlapsHorizontally(cells[m].rect, cell.rect);
      });
      if (clash) continue;
      cell.row = rows;
      seed.alone = false;
      cell.alone = false;
      members.push_back(k);
    }
  }
}

void AssignColumns(std::vector<PlacedPiece>& cells, GridTable& table) {
  std::stable_sort(cells.begin(), cells.end(), [](const PlacedPiece& a, const PlacedPiece& b) {
    return RightOf(a.rect) < RightOf(b.rect);
  });
  int columns = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].column != 0) continue;
    PlacedPiece& seed = cells[i];
    seed.column = ++columns;
    if (table.columnBounds.empty()) table.columnBounds.push_back(seed.rect.x);
    table.columnBounds.push_back(RightOf(seed.rect));
    std::vector<int> rowsTaken{seed.row};
    float reach = RightOf(seed.rect);
    // A join can widen the reach, which lets pieces skipped before join: scan until none does.
    bool joined = true;
    while (joined) {
      joined = false;
      for (std::size_t k = i + 1; k < cells.size(); ++k) {
        PlacedPiece& cell = cells[k];
        if (cell.column != 0 || !(cell.rect.x < reach)) continue;
        if (std::find(rowsTaken.begin(), rowsTaken.end(), cell.row) != rowsTaken.end()) continue;
        cell.column = columns;
        // A piece alone in its row (a title, a stray line) never widens the column.
        if (RightOf(cell.rect) > reach && !cell.alone) reach = RightOf(cell.rect);
        rowsTaken.push_back(cell.row);
        joined = true;
      }
    }
  }
}

}  // namespace

bool IsInRegion(const RectF& region, const RectF& rect) {
  if (static_cast<int>(region.width) == 0 || static_cast<int>(region.height) == 0) return false;
  const float overlapWidth = std::min(RightOf(region), RightOf(rect)) - std::max(region.x, rect.x);
  const float overlapHeight =
      std::min(BottomOf(region), BottomOf(rect)) - std::max(region.y, rect.y);
  if (!(overlapWidth > 0) || !(overlapHeight > 0)) return false;
  const float area = rect.width * rect.height;
  if (!(area > 0)) return false;
  return overlapWidth * overlapHeight / area > kRegionAreaShare;
}

bool OverlapsHorizontally(const RectF& a, const RectF& b) {
  const float overlap = std::min(RightOf(a), RightOf(b)) - std::max(a.x, b.x);
  return overlap >= kHorizontalOverlapShare * std::min(a.width, b.width);
}

std::vector<GridPiece> SplitLineIntoPieces(const nsPDFData::CTextLine& line, PieceText text) {
  std::vector<GridPiece> pieces;
  AppendLinePieces(line, text, pieces);
  return pieces;
}

std::vector<GridPiece> CollectPagePieces(const nsPDFData::CTextPage& page, const RectF& region,
                                         PieceText text) {
  std::vector<GridPiece> pieces;
  for (const nsPDFData::CTextBase* block : page.blocks) {
    if (const auto* container = nsPDFData::AsLine(block)) {
      CollectFlowPieces(*container, region, text, pieces);
    }
  }
  for (const CFloatItem* item : page.floatItems) {
    const auto* object = item ? nsPDFData::AsLine(item->object.get()) : nullptr;
    if (!object) continue;
    if (object->kind == nsPDFData::kTextLine) {
      if (LineMayReachRegion(*object, region)) AddPieces(*object, text, region, pieces);
      continue;
    }
    GridPiece piece;
    piece.rect = object->rect;
    piece.floating = true;
    if (text == PieceText::kCopied) CollectFloatingLines(*object, piece.lines);
    if (IsInRegion(region, piece.rect)) pieces.push_back(std::move(piece));
  }
  return pieces;
}

GridTable BuildTableFromPieces(std::vector<GridPiece> pieces) {
  pieces = CutAtFigureColumns(std::move(pieces));
  pieces = CutAtTextColumns(std::move(pieces));
  GridTable table;
  std::vector<PlacedPiece> cells(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    cells[i].piece = i;
    cells[i].rect = pieces[i].rect;
  }
  AssignRows(cells, table);
  AssignColumns(cells, table);
  MergeSplitColumns(cells, table.columnBounds);
  if (cells.empty()) return table;
  const int rows = std::max_element(cells.begin(), cells.end(), [](auto& a, auto& b) {
                     return a.row < b.row;
                   })->row;
  const int columns = static_cast<int>(table.columnBounds.size()) - 1;
  table.grid.assign(rows, std::vector<int>(columns, kGridEmptyCell));
  for (const PlacedPiece& cell : cells) {
    table.shown.push_back(std::move(pieces[cell.piece]));
    table.grid[cell.row - 1][cell.column - 1] = static_cast<int>(table.shown.size());
  }
  return table;
}

GridTable BuildPageTable(const nsPDFData::CTextPage& page) {
  return BuildTableFromPieces(CollectPagePieces(page, page.rect));
}

void BuildPageTextGrid(nsPDFData::CTextPage& page) {
  page.textGrid = std::make_unique<GridTable>(BuildRegionGrid(page));
}
