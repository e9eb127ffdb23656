#pragma once
// Joining the first lines of two overlapping blocks into one line: duplicated words are dropped
// and a character painted twice at the seam is trimmed.
#include "layout/flow/flow_geometry.h"

// On success every remaining word of p and q is in p (left to right), q holds none and p's
// rectangle is recomputed; on failure both word lists are unchanged. Dropped duplicates leave
// the lines (the page's arena keeps them); they take `mark` (unless kNone), so that a caller still
// listing them elsewhere can tell them.
bool MergeLineWords(nsPDFData::CTextLine* p, nsPDFData::CTextLine* q, nsPDFData::CellMark mark);

// MergeLineWords on the first lines of two blocks; on success each block and its first
// paragraph take the rectangle of its own first line.
bool MergeBlockLines(nsPDFData::CTextLine* x, nsPDFData::CTextLine* y, nsPDFData::CellMark mark);

struct ContainResult {
  bool found = false;
  bool yContainsX = false;
};
// Whether one block's first-line text contains the other's (x containing y is tested first).
ContainResult FirstLinesContain(const nsPDFData::CTextBase* x, const nsPDFData::CTextBase* y);

// The words' texts of a line, concatenated without separators.
WString LineText(const nsPDFData::CTextLine* line);
