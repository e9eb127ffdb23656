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
#include "model/text_word.h"

// One word as a cell shows it: its text, box, format and colour (fractions 0..1).
struct GridWord {
  WString text;
  RectF rect;
  CharFormat format;
  double red = 0;
  double green = 0;
  double blue = 0;
  int itemNo = -1;  // the run's place in the page's content order; negative where not known
  bool tiltedAfterBreak = false;  // its text breaks before it on a tilted line
};

// A page's run as a cell shows it.
inline GridWord GridWordOf(const nsPDFData::CTextWord& word) {
  return {word.text,  word.rect, word.format, word.red,
          word.green, word.blue, word.itemNo, word.tiltedAfterBreak != 0};
}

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
  bool merged = false;                 // stacked from parts: no boundaries of its own
  GridEdgeTable firstTable;            // the table the grid's first rows show, if any
  GridEdgeTable lastTable;             // the table the grid's last rows show, if any
  // Set for one-sheet outputs when the grid's first rows go on from the page before's last rows.
  SheetContinuation continuation;

  int Rows() const { return static_cast<int>(grid.size()); }
  int Columns() const { return grid.empty() ? 0 : static_cast<int>(grid.front().size()); }
};

// Stacks the tables of a document's pages one under the other as the pages come, for one-sheet
// outputs: a filler row between two pages, as many columns as the widest page's, and a table that
// goes on from the page before following it without the filler row and without its repeated
// header rows. It only says where each page's rows go: the writers render them at once, so that
// no page's grid is kept until the last page.
class GridStacker {
 public:
  // Where a page's rows join the stack.
  struct Placement {
    bool fillerFirst = false;      // a filler row goes before the page's rows
    std::size_t firstPageRow = 0;  // the page's rows from this one on join the stack
    int firstStackRow = 0;         // the stack row (0-based) the first of them becomes
  };

  Placement Add(const GridTable& page);
  // Rows so far, filler rows included.
  int Rows() const { return rows_; }
  // The columns of the widest page so far.
  int Columns() const { return columns_; }
  // Whether any page so far shows a piece: a stack that shows none is written empty.
  bool AnyShown() const { return anyShown_; }

 private:
  int rows_ = 0;
  int columns_ = 0;
  bool anyShown_ = false;
};
