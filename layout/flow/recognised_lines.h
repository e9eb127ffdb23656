#pragma once
// The placement of the lines of pages read by OCR: every recognised line's words are measured in
// their fonts (text, line height and a blank), and every line learns how wide its text may
// become before the writers condense it. The Word and RTF writers read these values, in points,
// so that both place a recognised line alike.
#include "foundation/measure.h"
#include "model/text_line.h"
#include "model/text_page.h"

// A blank that cannot be measured is this share of the font size: about the blank of the usual
// text faces (a quarter of an em in the serif faces, a little more in the sans-serif ones).
constexpr float kUnmeasuredBlankShare = 0.25f;
// A line may be condensed to fill its own width and this share of the free room on its right;
// the rest keeps its text clear of the next column or the frame's edge whatever the metrics of
// the program that shows it.
constexpr float kFreeRoomShare = 0.7f;

// Places every recognised line of the page: the columns of its blocks (each reaching to the next
// column or the page's right edge), the cells of its tables and its floating objects, measured
// with the page's measureCallback (nothing is measured without one).
void PlaceRecognisedLines(nsPDFData::CTextPage& page);
// Places the lines of one frame whose right edge is `right`: a column, a cell's content or a
// floating object; a frame without children is a line itself.
void PlaceRecognisedFrame(nsPDFData::CTextLine& frame, float right, TextMeasureCallback measure);
// Measures one line's words and gives it its fit width within `right`.
void PlaceRecognisedLine(nsPDFData::CTextLine& line, float right, TextMeasureCallback measure);
