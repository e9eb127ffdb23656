#pragma once
// The table of the data-structure path: a page's text lines cut into pieces at wide gaps, the
// pieces placed in rows and columns by their positions, and for one-sheet jobs the tables of all
// pages stacked into one. Pieces hold copies of their words, so a table outlives its page.
#include <vector>

#include "foundation/wstring.h"
#include "model/geometry.h"
#include "model/text_page.h"
#include "writers/xlsx/cell_runs.h"

// One word as a cell writes it.
struct GridWord {
  WString text;
  RectF rect;
  RichRunStyle style;
};

struct GridLine {
  RectF rect;
  std::vector<GridWord> words;
};

// The content of one cell: one piece of a line, or a floating object whose lines all go into
// the cell (`floating`).
struct GridPiece {
  RectF rect;
  std::vector<GridLine> lines;
  bool floating = false;
};

// Grid cell values besides the 1-based number of a shown piece.
constexpr int kGridEmptyCell = -1;
constexpr int kGridFillerCell = -2;

struct GridTable {
  std::vector<float> rowBounds;
  std::vector<float> columnBounds;
  std::vector<GridPiece> shown;
  std::vector<std::vector<int>> grid;  // row-major; kGridEmptyCell, kGridFillerCell or n > 0
  bool merged = false;                 // stacked from the tables of several pages

  int Rows() const { return static_cast<int>(grid.size()); }
  int Columns() const { return grid.empty() ? 0 : static_cast<int>(grid.front().size()); }
};

// The pieces of one page line: runs of words between gaps wider than 0.8 of the font size of
// the word after the gap.
std::vector<GridPiece> SplitLineIntoPieces(const nsPDFData::CTextLine& line);
// Every piece of the page inside `region`: the lines of its blocks in order, then its floating
// items.
std::vector<GridPiece> CollectPagePieces(const nsPDFData::CTextPage& page, const RectF& region);
// True when more than 0.6 of `rect` lies in `region`.
bool IsInRegion(const RectF& region, const RectF& rect);
// True when the two spans overlap by at least 0.3 of the narrower one.
bool OverlapsHorizontally(const RectF& a, const RectF& b);
// Rows by bottom edges, columns by right edges, every piece in one grid cell.
GridTable BuildTableFromPieces(std::vector<GridPiece> pieces);
// The page's table: its page rectangle is the only region.
GridTable BuildPageTable(const nsPDFData::CTextPage& page);
// The tables of all pages one under the other, a filler row between two pages.
GridTable MergePageTables(const std::vector<GridTable>& tables);
