#pragma once
// Text turned upright inside a table's cell, for outputs of cells. A table's header is often set
// sideways in narrow columns; the page's reading takes such text for floating text beside the
// flow, which a sheet can only write after everything else, far from its column. Its cell holds
// it instead.
#include "model/text_page.h"

// Each line of text running up or down the page (a floating item turned by a quarter) whose box
// lies within one cell of one of the page's tables (in the flow or floating) joins that cell's
// text and leaves the floating items.
void MoveTurnedTextIntoTableCells(nsPDFData::CTextPage& page);
