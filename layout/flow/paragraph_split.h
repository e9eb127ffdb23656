#pragma once
// Grouping the lines of a column (or of a table cell) into the paragraphs of the output
// document: evenly spaced lines with one left edge that wrapped because the next word did not fit.
#include "layout/flow/line_measure.h"

// Replaces the container's children (lines top to bottom, perhaps tables) by kind-2 paragraphs
// of consecutive lines, or of exactly one table. Inside a tree of copies the paragraphs are
// copies too.
void SplitParagraphs(TextMeasureCallback callback, nsPDFData::CTextLine* container, float rightLimit,
                     float bottomLimit, MismatchFonts& fonts);

// A new kind-2 container of the same family as `like` (a plain line, or a copy).
nsPDFData::CTextLine* NewFormattedParagraph(const nsPDFData::CTextLine* like);
