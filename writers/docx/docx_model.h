#pragma once
// The page model as the Word writer reads it.
#include "model/page_model.h"

// Left edge of the page's content, which sets the page's left offset for tables.
inline float PageContentLeft(const nsPDFData::CTextPage& page) { return page.contentBox.x; }
