#pragma once
// Grouping the lines of a column (or of a table cell) into the paragraphs of the output
// document: evenly spaced lines with one left edge that wrapped because the next word did not fit.
#include <memory>

#include "layout/flow/line_measure.h"

// Replaces the container's children (lines top to bottom, perhaps tables) by formatted paragraphs
// of consecutive lines, or of exactly one table. Inside a tree of copies the paragraphs are
// copies too.
void SplitParagraphs(TextMeasureCallback callback, nsPDFData::CTextLine* container,
                     float rightLimit, float bottomLimit, MismatchFonts& fonts);

// A new formatted paragraph of the same family as `like` (a plain line, or a copy).
std::unique_ptr<nsPDFData::CTextLine> NewFormattedParagraph(const nsPDFData::CTextLine* like);
