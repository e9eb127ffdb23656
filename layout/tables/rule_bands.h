#pragma once
// Tables ruled by horizontal lines only: a rule above the header, one below it and one at the
// foot, with no vertical rules. The border grid needs closed frames and never sees them, so they
// are found here as bands between long horizontal rules whose text lines up in columns; the
// grid inside a band then comes from the text's own alignment.
#include <vector>

#include "layout/tables/rule_frames.h"
#include "model/geometry.h"
#include "model/text_grid.h"
#include "model/text_page.h"

// One row of pieces: the pieces whose vertical spans overlap, left to right.
struct PieceRow {
  RectF rect;
  int pieces = 0;
  int words = 0;
};

// The pieces grouped into rows, top to bottom.
std::vector<PieceRow> GroupPiecesIntoRows(const std::vector<GridPiece>& pieces);

// Whether the rows read as the rows of a table rather than prose: most of them are cut into two
// or more cells, and the cells hold at most `maxWordsPerCell` words on average (prose columns
// side by side give long pieces).
bool RowsLineUpInColumns(const std::vector<PieceRow>& rows, float maxWordsPerCell);

// The rectangles of the page's tables ruled by horizontal rules only: runs of two or more long
// horizontal rules of about the same extent whose gaps hold text in columns (and no prose),
// from the top rule to the bottom one. Rules inside `taken` (tables already found) are passed
// over. Top band first.
std::vector<RectF> FindRuleBandTables(const RuleList& hRules, const nsPDFData::CTextPage& page,
                                      const std::vector<RectF>& taken);
