#pragma once
// The vertical placement of the lines of pages read by OCR, as a word processor's paragraphs set
// them: every unit (a recognised line, or a table) of a column, a cell or a text box gets spacer
// paragraphs for the gap above it, a space before for a small gap, and an exact or proportional
// line height that reaches down to the next unit, so that each line stands where the scan had it.
// A block of several columns gets a spacer section for the gap above it, and a floating object
// the text box that holds it. The results go to each unit's `recognised.vertical`, in points.
#include "model/text_line.h"
#include "model/text_page.h"

// The smallest multiple of 0.05 (the twentieth of a point a word processor's spacings take)
// strictly above a length of 0 or more.
float Up20(float value);

// Where the units of a column, a cell or a text box are placed.
struct RecognisedUnitFrame {
  float top = 0;     // the first unit's gap counts from here
  float bottom = 0;  // the last unit reaches down to here
  // A column after the first: its first unit goes below the column break.
  bool belowColumnBreak = false;
  // The column is one of several side by side: tables get no spacer below them.
  bool multiColumn = false;
};

// The units of `container` (its line children, or the container itself when it has none) in
// `frame`. Returns the running bottom after the last unit.
float PlaceRecognisedUnitsVertically(nsPDFData::CTextLine& container,
                                     const RecognisedUnitFrame& frame);

// Places every unit of the page vertically: the columns of its blocks top to bottom, the cells of
// its tables and its floating objects. Runs after the lines were placed on their baselines.
void PlaceRecognisedPageVertically(nsPDFData::CTextPage& page);
