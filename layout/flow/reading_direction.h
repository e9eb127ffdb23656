#pragma once
// The last pass of every flow: lines that hold right-to-left text (Arabic, Hebrew) get their words
// and characters in logical (reading) order, as the writers set text down; the PDF shows them
// in visual order, left to right. Lines without right-to-left letters are left as they stand.
#include "model/page_model.h"

// Every paragraph of the page (the blocks, the floating items that are not turned, the tables'
// cells) whose lines hold a right-to-left letter: its direction is that of the letters that
// outnumber the others; its lines' words are put into logical order, and the paragraph, its
// lines and the runs that hold right-to-left letters are marked right to left.
void OrderRightToLeftText(nsPDFData::CTextPage& page);

// The same for the tables the flow leaves in their areas (an e-book keeps each as a picture
// whose description reads its cells): their cells' lines in reading order.
void OrderTableAreaText(nsPDFData::CTextPage& page);

// One line (kind 1, or any container with its own words) in a paragraph of the given direction.
// A run whose characters come apart in logical order is split into runs (the new ones made in
// `arena`) when the line has words of its own; a view of another line's words keeps each run
// whole.
void OrderLineText(nsPDFData::NodeArena& arena, nsPDFData::CTextLine& line,
                   bool rightToLeftParagraph);
