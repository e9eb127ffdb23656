#pragma once
// Explicit line breaks of slide paragraphs. A slide's text box wraps its lines by itself; a line
// the page ended early on purpose (the next line's first word would still have fitted in the box)
// must end with a break of its own, or the reader would pull that word up. The pass marks those
// lines (`endsWithBreak`) once the page's flow is done, measuring with the page's measuring rule.
#include "foundation/measure.h"
#include "model/text_line.h"
#include "model/text_page.h"

// The width of the first word of a line: its words' characters up to the first blank after a
// word, or up to the first ideograph (after which a line may break anywhere; an ideograph that
// starts the line is a word by itself), each measured in its own font with its scale and
// character spacing. 0 without a measuring rule.
float MeasureLeadingWord(TextMeasureCallback measure, const nsPDFData::CTextLine& line);

// Marks the lines of every paragraph of the page (in blocks, table cells and floating items)
// that end with an explicit break within their text box.
void MarkSlideLineBreaks(nsPDFData::CTextPage& page);
