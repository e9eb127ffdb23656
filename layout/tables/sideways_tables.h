#pragma once
// Ruled tables printed sideways: a landscape table set on a portrait page, whose text runs up or
// down the page and so was set aside as turned floating lines.
#include "layout/tables/rule_frames.h"
#include "layout/tables/table_grid_options.h"
#include "model/page_model.h"

// Finds the page's frames of crossing rules that hold turned text and no upright text, reads each
// one turned upright as a ruled table, and keeps the tables found as table areas of the page at
// the frame's top-left corner, their text upright in the table's own reading order. The turned
// lines that went into a table leave the floating items and the frame's rules are marked used.
// Pages without turned text are left as they are.
void DetectSidewaysTables(nsPDFData::CTextPage* page, const RuleList& hRules,
                          const RuleList& vRules, const TableGridOptions& grids);
