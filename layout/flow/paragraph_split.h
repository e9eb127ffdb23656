#pragma once
// Grouping the lines of a column (or of a table cell) into the paragraphs of the output
// document: evenly spaced lines with one left edge that wrapped because the next word did not fit.
#include "layout/flow/line_measure.h"

// Replaces the container's children (lines top to bottom, perhaps tables) by formatted paragraphs
// of consecutive lines, or of exactly one table, made in `arena`.
void SplitParagraphs(nsPDFData::NodeArena& arena, TextMeasureCallback callback,
                     nsPDFData::CTextLine* container, float rightLimit, float bottomLimit,
                     MismatchFonts& fonts);

// A new formatted paragraph made in `arena`.
nsPDFData::CTextLine* NewFormattedParagraph(nsPDFData::NodeArena& arena);
