#pragma once
// Room for the full lines of justified paragraphs in columns. A reader sets a line's words in
// the output fonts at their own widths, unkerned, and stretches its blanks but does not always
// narrow them as the fitting asks; a full line that measures wider than the room its column and
// right indent leave is broken before its last word, and every line after it lands one line
// lower. Such a paragraph's right indent gives up what the line lacks.
#include "foundation/measure.h"
#include "model/text_line.h"

// The natural width of a line's words in the output fonts: the words at their scale and letter
// spacing, one plain blank between neighbours, none after the last. Negative for a line holding
// a tab or no words.
float NaturalLineWidth(nsPDFData::CTextLine& line, TextMeasureCallback callback);

// For every justified paragraph in the columns of `block`, lowers the right indent (not below
// zero) until each line but the last fits at its natural width between where it starts and the
// right edge of the column it starts in.
void MakeRoomForJustifiedLines(nsPDFData::CTextLine& block, TextMeasureCallback callback);
