#pragma once
// Making each line occupy its PDF width in the output fonts: per word a horizontal scale, extra
// character spacing and extra width of the blanks after it, in the units word processors store
// (whole percent, 1/20 pt), carrying the rounding error from word to word.
#include <vector>

#include "layout/flow/flow_target.h"
#include "layout/flow/line_measure.h"

bool FitLineToWidth(float lineRight, nsPDFData::CTextLine* line, bool isLastLine, MismatchFonts& fonts,
                    float originX, TextMeasureCallback callback, bool nextStartsNonCjk, float adjustment,
                    FlowTarget target);
void SpreadTabSegment(const std::vector<nsPDFData::CTextWord*>& words, int scale, bool last,
                      TextMeasureCallback callback);
// Moves the first `index` characters of `word` into a new word inserted before it in `line`.
nsPDFData::CTextWord* SplitWordAt(std::size_t index, TextMeasureCallback callback, nsPDFData::CTextWord* word,
                                  nsPDFData::CTextLine* line);
// (gap after the word - width) / width; 0 when the word is not in the line or is its last.
float GapExcessRatio(const nsPDFData::CTextLine* line, float width, const nsPDFData::CTextWord* word);

// The adjustment handed to line fitting: 0.3 for a line ending more than 3 pt short of its
// paragraph's right extent, -0.3 for one reaching past the extent minus 0.4, else 0.
float LineEndAdjustment(float lineRight, float rightExtent);
// Fits every line of a formatted paragraph (kind 2) whose lines are its children.
void FitParagraphLines(nsPDFData::CTextLine* paragraph, float originX, float extraAdjustment, MismatchFonts& fonts,
                       TextMeasureCallback callback, FlowTarget target);
