#pragma once
// The first structural passes over the raw blocks: pieces of one visual line painted apart are
// joined, drop caps and outsized initial lines leave the flow as floating items, blocks sharing
// a horizontal band are joined, and inside a band paragraphs overlapping horizontally are joined.
#include "layout/flow/flow_geometry.h"

void MergeBlocksAndDropCaps(nsPDFData::CTextPage* page);
void MergeOverlappingBlocks(nsPDFData::CTextPage* page);
void MergeOverlappingChildren(nsPDFData::CTextLine* block);
