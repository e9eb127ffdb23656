#pragma once
// Rows told apart by shading instead of rules: a table printed with every other row shaded and no
// rules has its row boundaries in the edges of the shaded rows. They are turned into horizontal
// rules, so that the search for tables ruled by horizontal rules finds it.
#include <vector>

#include "layout/tables/rule_frames.h"

// Appends to `hRules` (keeping them ordered by top) a rule along the top and bottom edge of every
// shaded row of each run of like shaded rows among `shapes` (filled rectangles), and one a
// plain row's height above and below the run where text stands in that row. The rules are made
// in the page's arena.
void AddShadedRowRules(nsPDFData::CTextPage& page, const std::vector<DrawGroup*>& shapes,
                       RuleList& hRules);
