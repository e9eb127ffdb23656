#pragma once
// A justified paragraph cut by the foot of its column. The PDF sets the last line before the
// cut as full as the others, since the paragraph goes on in the next column or on the next page;
// a reader would leave the last line of the paragraph written here ragged. That line is marked
// to end with an explicit break (`endsWithBreak`), which readers justify like any other line.
// The empty line the break leaves after it stands at the column's foot, in the document's tiny
// size; the column's text counts no height for it, as readers give it next to none before the
// section's end.
#include "model/text_line.h"

// Marks the last line of `column`'s last paragraph when the paragraph is justified and left to
// right, and that line has a blank to widen and ends as far as the paragraph's full lines do
// (a justified single line is full). True when it marked the line.
bool MarkJustifiedFootLine(nsPDFData::CTextLine& column);
