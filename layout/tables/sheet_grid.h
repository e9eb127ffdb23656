#pragma once
// The cell grid of the data-structure sheet path: a page's text lines cut into pieces at wide
// gaps, the pieces placed in rows and columns by their positions. The converter has it built for
// every page of such a job, and the sheet writers write the grid the page carries.
#include <vector>

#include "model/geometry.h"
#include "model/text_grid.h"
#include "model/text_line.h"
#include "model/text_page.h"
#include "model/text_word.h"

// Whether pieces carry copies of their lines and words, or only their rectangles (no lines), for
// tests of where text stands, which need no text.
enum class PieceText { kCopied, kRectsOnly };

// The pieces of one page line: runs of words between gaps wider than 0.8 of the font size of
// the word after the gap.
std::vector<GridPiece> SplitLineIntoPieces(const nsPDFData::CTextLine& line,
                                           PieceText text = PieceText::kCopied);
// Every piece of the page inside `region`: the lines of its blocks in order, then its floating
// items.
std::vector<GridPiece> CollectPagePieces(const nsPDFData::CTextPage& page, const RectF& region,
                                         PieceText text = PieceText::kCopied);
// True when more than 0.6 of `rect` lies in `region`.
bool IsInRegion(const RectF& region, const RectF& rect);
// True when the two spans overlap by at least 0.3 of the narrower one.
bool OverlapsHorizontally(const RectF& a, const RectF& b);
// Rows by bottom edges, columns by right edges, every piece in one grid cell; pieces joined
// across a column of figures are cut first, and columns split by their right edges merged after.
GridTable BuildTableFromPieces(std::vector<GridPiece> pieces);
// The page's table: its page rectangle is the only region.
GridTable BuildPageTable(const nsPDFData::CTextPage& page);
// Builds the page's grid table by table (BuildRegionGrid) and leaves it in the page's
// `textGrid`, replacing any earlier one.
void BuildPageTextGrid(nsPDFData::CTextPage& page);
