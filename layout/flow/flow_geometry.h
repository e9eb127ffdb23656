#pragma once
// Geometry shared by the flow passes: list orders, collected rectangles and the bounding
// rectangle of a page-model container. Plain rectangle arithmetic lives with the model.
#include <list>

#include "model/page_model.h"

using FlowRect = RectF;

using nsPDFData::LessByLeft;
using nsPDFData::LessByTop;

// Sorts blocks by the item number of their first word (first paragraph, first line), keeping
// equals in their order; blocks without a word go last. Each block's number is found once.
void SortByContentOrder(nsPDFData::NodeList& blocks);
// Strict less-than order for the stable list sorts of the passes.
bool LessGroupByTop(const DrawGroup* a, const DrawGroup* b);

// The rectangle that a collected union starts from, and its emptiness test.
FlowRect EmptyCollectedRect();
bool IsEmptyCollected(const FlowRect& r);

// Recomputes (and stores) the bounding rectangle of a container from its children or words;
// a line's words are put in left-to-right order on the way.
FlowRect RecomputeBounds(nsPDFData::CTextLine* c);

inline bool IsTable(const nsPDFData::CTextBase* b) { return b && b->kind == nsPDFData::kTextTable; }

// The first child of a container, or null.
inline nsPDFData::CTextBase* FirstChild(const nsPDFData::CTextLine* c) {
  return c->children.empty() ? nullptr : c->children.front();
}
// The first word of a container's word list, or null.
inline nsPDFData::CTextWord* FirstWord(const nsPDFData::CTextLine* c) {
  return c->words.empty() ? nullptr : AsWord(c->words.front());
}
inline nsPDFData::CTextWord* LastWord(const nsPDFData::CTextLine* c) {
  return c->words.empty() ? nullptr : AsWord(c->words.back());
}

// A block's first paragraph and that paragraph's first child (its first line), or null.
nsPDFData::CTextLine* FirstParagraph(const nsPDFData::CTextBase* block);
nsPDFData::CTextLine* FirstLineOf(const nsPDFData::CTextBase* block);
