#pragma once
// The cell grid of a sheet job by data structures: the layout reads the rows and columns from
// where a converted page's text stands and leaves them on the page, whose writer then only
// writes them.
#include "model/text_page.h"

// Builds the page's grid into its `textGrid` (an empty grid for a page without text).
void BuildSheetTextGrid(nsPDFData::CTextPage& page);
