#pragma once
// The page tree after the flow passes as JSON, for looking inside from the developer tool:
//   {"blocks": [node...], "floating": [{"x", "y", "w", "h", "rotation", "object": node}]}
// A node has "kind", "x", "y", "w", "h", its layout fields (containers: spacing, indents, line
// rule, frame; words: blanks, tab, spacing, scale), "words" for a line and "children".
#include <string>

#include "model/page_model.h"

std::string PageTreeJson(const nsPDFData::CTextPage& page);
