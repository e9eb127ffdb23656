#pragma once
// Paragraphs that go on into the next column. Running text set in columns often breaks in the
// middle of a paragraph; outputs that reflow the text (plain text, e-books) must read the two
// pieces as the one paragraph they are.
#include <vector>

#include "model/text_line.h"

// Whether most lines of a column end on its right edge, as running text's do, or the edge is only
// where its longest line happens to end.
enum class ColumnEdgeShown { kShown, kNot };

// `last` (the last line of a column whose text ends at `columnRight`) and `first` (the first line
// of the next column, whose text starts at `nextColumnLeft`) belong to one paragraph: `last` is
// full (the next word would not have fitted after it), `first` starts flush with its column, the
// size does not change, neither is a list item's label, and the break falls inside a sentence: a
// lower-case letter after it (unless a question or an exclamation ends before it), or no closing
// punctuation before it in a column that shows its edge.
bool ContinuesInNextColumn(const nsPDFData::CTextLine& last, float columnRight,
                           ColumnEdgeShown edge, const nsPDFData::CTextLine& first,
                           float nextColumnLeft);

// `columns` are one block's columns in reading order, each holding paragraphs of lines. Where a
// column's last paragraph (or the last above the small print at its foot, its footnotes, which
// stay after it) goes on at the top of the next column, the next column's first
// paragraph gives its lines to it and leaves the column; the first of those lines is marked as
// opening the next column. A column's last line on one row with the next column's first, in one
// size, always reads on; when that empties the next column, the row reads on from the same
// paragraph into the column after.
void JoinParagraphsAcrossColumns(const std::vector<nsPDFData::CTextLine*>& columns);
