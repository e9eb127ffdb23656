#pragma once
// Line rule, line spacing, indents and frame of one formatted paragraph, chosen so the output
// reproduces the PDF's line positions with the output fonts; and the same inside table cells.
#include "layout/flow/line_measure.h"
#include "layout/flow/spacers.h"
#include "model/flow_target.h"

struct ParagraphBox {
  float rightEdge = 0;  // right edge of the formatted lines
  float bottom = 0;     // bottom of the paragraph
};

// `column` is the list holding the paragraph at `node`. A pageHeight of -1 turns off the clipping
// at the page bottom (table cells). Returns the y of the paragraph's first child.
float FormatParagraph(nsPDFData::CTextLine* paragraph, NodeList& column, NodeList::iterator node,
                      float leftRef, float previousBottom, float rightLimit, float nextTop,
                      ParagraphBox& out, float pageHeight, MismatchFonts& fonts, FlowTarget target,
                      TextMeasureCallback callback, SpacerBudget& budget);
// Splits, formats and fits the text of every cell; returns the table's bottom plus its rule width.
float LayoutTableCells(nsPDFData::CLogicTable* table, MismatchFonts& fonts, FlowTarget target,
                       TextMeasureCallback callback, SpacerBudget& budget);
