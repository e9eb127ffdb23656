#pragma once
// Sorting a page's drawings into decoration lines and closed rectangle shapes, and turning them
// into underline, strike-through and highlight of the words they touch.
#include <vector>

#include "model/page_model.h"
#include "model/page_purpose.h"

using DrawGroupList = std::vector<DrawGroup*>;

// Appends the page's decoration line candidates to `lines` and, for a conversion, the filled
// rectangle outlines to `shapes`. Both lists point into the page's groups and own nothing.
void CollectRuleShapes(nsPDFData::CTextPage* page, DrawGroupList& lines, DrawGroupList& shapes,
                       PagePurpose purpose);

// The page's vertical rules (one straight stroked piece, steeper than 80 degrees), ordered by x.
std::vector<const DrawItem*> CollectVerticalRules(const DrawGroupList& groups);
// Whether an end of the candidate line meets one of the vertical rules (ordered by x).
bool TouchesVerticalRule(const std::vector<const DrawItem*>& verticalRules,
                         const DrawItem& candidate);

// Whether a group of four or five straight pieces outlines an axis-aligned rectangle.
bool IsRectOutline(const DrawGroup& group);

// Orders the page's blocks and the shapes by top, then sets underline and strike-through from
// `lines` and, for a conversion, highlights from `shapes`.
void ApplyRuleShapesToText(DrawGroupList& shapes, nsPDFData::CTextPage* page,
                           const DrawGroupList& lines, PagePurpose purpose);
void ApplyUnderlineStrike(const DrawGroupList& lines, nsPDFData::CTextPage* page);
void ApplyHighlight(const DrawGroupList& shapes, nsPDFData::CTextPage* page);
