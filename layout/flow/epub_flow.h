#pragma once
// The flow of e-book pages. An e-book reflows its text, so the page is only put into reading
// order: blocks, their columns left to right, their lines top to bottom. Lines are joined into
// reflowable paragraphs afterwards (epub_reflow.h).
#include "layout/flow/flow_geometry.h"

// Blocks that share a line are joined rather than floated where possible (pieces of one line,
// a drop cap and its line), columns that overlap become one, overlapping lines are merged or
// re-spaced; then everything is sorted for reading and empty lines and containers go. Tables
// are neither placed nor freed: they stay in the page's table areas. A page without blocks is
// left as it is.
void BuildEpubFlow(nsPDFData::CTextPage* page);

// The steps of BuildEpubFlow, in its order.
void MergeEpubBlocks(nsPDFData::CTextPage* page);
void MergeEpubColumns(nsPDFData::CTextLine* block);
void ResolveEpubLineOverlaps(nsPDFData::CTextPage* page);
// Two one-line blocks on one baseline in one font and size: the taller takes the shorter's y and
// height, so that later passes see one line.
void AlignSameLineBlocks(nsPDFData::CTextLine* a, nsPDFData::CTextLine* b);
