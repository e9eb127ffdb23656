// Runs the layout's grid builder of the data-structure sheet path on a converted page.
#include "pipeline/sheet_text_grid.h"

#include "layout/tables/sheet_grid.h"

void BuildSheetTextGrid(nsPDFData::CTextPage& page) { BuildPageTextGrid(page); }
