#pragma once
// The cell grid of a page read by where its text stands: copies of the page's text cut into
// pieces, each piece placed in one cell of a grid of rows and columns. The layout builds it for
// the sheet writers, which only write it; the pieces hold copies of their words, so a grid
// outlives its page. The tables of several pages stack into one for one-sheet outputs.
#include <cstdint>
#include <vector>

#include "foundation/wstring.h"
#include "model/char_format.h"
#include "model/geometry.h"
#include "model/sheet_join.h"

// One word as a cell shows it: its text, box, format and colour (fractions 0..1).
struct GridWord {
  WString text;
  RectF rect;
  CharFormat format;
  double red = 0;
  double green = 0;
  double blue = 0;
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

// Where a table that a page's grid begins or ends with came from: placed by the table passes
// (it stands in the page's flow), or read from the text's positions while the grid was built.
enum class GridTableOrigin : std::uint8_t {
  kPlaced,
  kReadFromText,
};

// A table that a page's grid begins or ends with: its page rectangle, its rows and columns in
// the grid (none: zero rows), and where it came from.
struct GridEdgeTable {
  RectF rect;
  int rows = 0;
  int columns = 0;
  GridTableOrigin origin = GridTableOrigin::kPlaced;
};

struct GridTable {
  std::vector<float> rowBounds;
  std::vector<float> columnBounds;
  std::vector<GridPiece> shown;
  std::vector<std::vector<int>> grid;  // row-major; kGridEmptyCell, kGridFillerCell or n > 0
  bool merged = false;                 // stacked from the tables of several pages
  GridEdgeTable firstTable;            // the table the grid's first rows show, if any
  GridEdgeTable lastTable;             // the table the grid's last rows show, if any
  // Set for one-sheet outputs when the grid's first rows go on from the page before's last rows.
  SheetContinuation continuation;

  int Rows() const { return static_cast<int>(grid.size()); }
  int Columns() const { return grid.empty() ? 0 : static_cast<int>(grid.front().size()); }
};

// The tables of all pages one under the other, a filler row between two pages; the columns are
// as wide as the widest of each page's. A table that goes on from the page before follows it
// without the filler row and without its repeated header rows.
GridTable MergePageTables(const std::vector<GridTable>& tables);
