#pragma once
// Removing vertical overlaps between the lines of each paragraph: near-duplicates become one
// line, outsized lines and tables float, and runs of touching lines are re-spaced by the
// heights their words measure.
#include <vector>

#include "layout/flow/flow_geometry.h"

void ResolveBlockOverlaps(nsPDFData::CTextPage* page);
// Lays the run's lines out from `top` to `bottom` in proportion to their measured heights.
// A run whose heights measure 0 or less in total is left as it is.
void RespaceLines(const std::vector<nsPDFData::CTextLine*>& run, float top, float bottom,
                  TextMeasureCallback callback);
void ShiftWords(nsPDFData::CTextLine* line, float dy, float s, float bottom);
