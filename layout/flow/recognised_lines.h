#pragma once
// The placement of the lines of pages read by OCR: every recognised line's words are measured in
// their fonts (text, line height and a blank), the gaps between them become blanks or tabs, and
// every line learns how wide its text may become before the writers condense it and where its
// top goes so that its text stands on the recognised baseline. The Word and RTF writers read these
// values, in points, so that both place a recognised line alike.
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

// A gap between two recognised words at least this many times their size is the gap between
// two columns or table cells, written as a tab: justified lines stretch their blanks to about an
// em at most.
constexpr float kRecognisedColumnGapEms = 2;
// The writers give a recognised line an exact line height of its measured text height, and word
// processors set the baseline of a line of exact height this share of it below its top.
constexpr float kBaselineShareOfLineHeight = 0.8f;

// What stands for a gap of `gap` points between two recognised words of size `size` whose blank
// is `blank` wide: -1 for a column gap (a tab), else the blanks the gap holds, at least one: the
// recogniser read two words, whose boxes may touch.
int RecognisedGapBlanks(float gap, float blank, float size);

// Places every recognised line of the page: the columns of its blocks (each reaching to the next
// column or the page's right edge), the cells of its tables and its floating objects, measured
// with the page's measureCallback (nothing is measured without one). The lines of the columns
// then stand on their recognised baselines, a line closer to its neighbour than its measured
// height taking that distance as its height, and the columns and blocks grow to hold them.
// Last, every unit of the page is placed vertically (see recognised_spacing.h).
void PlaceRecognisedLines(nsPDFData::CTextPage& page);
// Places the lines of one frame whose right edge is `right`: a column, a cell's content or a
// floating object; a frame without children is a line itself.
void PlaceRecognisedFrame(nsPDFData::CTextLine& frame, float right, TextMeasureCallback measure);
// Measures one line's words, decides the blanks or tab after each, and gives the line its fit
// width within `right` and the horizontal scale that keeps its text within it.
void PlaceRecognisedLine(nsPDFData::CTextLine& line, float right, TextMeasureCallback measure);
// Moves a placed line so that its top lies where its measured text height puts the recognised
// baseline; a line without recognised baselines or measured words stays.
void SetRecognisedLineOnBaseline(nsPDFData::CTextLine& line);
