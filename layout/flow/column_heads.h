#pragma once
// Text standing over a column section: a heading at the top of the first column that lies
// wholly above the other columns is set before the section, in a block of its own, so that the
// columns of the section start level. Only the block that frames its columns is looked at: the
// paragraph that goes on across its column break must start at the next column's top.
#include "model/page_model.h"

void LiftTextAboveColumns(nsPDFData::CTextPage* page);
