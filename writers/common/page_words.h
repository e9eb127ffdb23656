#pragma once
// Every word of a converted page, wherever the flow put it: the blocks, the floating items and the
// cells of tables, at any depth.
#include <functional>

#include "model/page_model.h"

// Calls `visit` for each word listed by the page's containers; a word a view lists as well as its
// own line is visited for each listing.
void ForEachPageWord(const nsPDFData::CTextPage& page,
                     const std::function<void(const nsPDFData::CTextWord&)>& visit);
