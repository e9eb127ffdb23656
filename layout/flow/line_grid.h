#pragma once
// Where a paragraph's first line was set before its PDF writer rounded it to a coarse grid.
#include <vector>

#include "model/text_line.h"

// How far (points, zero or more) the first of `lines` lies below where the writer set it, read
// from all of them: `heights` are the lines' pitches as a reader sets them, in whole twips.
float GridRoundingBelowFirstLine(const std::vector<nsPDFData::CTextLine*>& lines,
                                 const std::vector<float>& heights);
