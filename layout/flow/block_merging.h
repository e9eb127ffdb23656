#pragma once
// The first structural passes over the raw blocks: pieces of one visual line painted apart are
// joined, drop caps and outsized initial lines leave the flow as floating items, blocks sharing
// a horizontal band are joined, and inside a band paragraphs overlapping horizontally are joined.
#include "layout/flow/flow_geometry.h"

void MergeBlocksAndDropCaps(nsPDFData::CTextPage* page);
void MergeOverlappingBlocks(nsPDFData::CTextPage* page);
void MergeOverlappingChildren(nsPDFData::CTextLine* block);

// Unlinks a block's first line from its paragraph and hands it to a new floating item.
void FloatFirstLine(nsPDFData::CTextPage* page, nsPDFData::CTextLine* block);

// What became of two neighbouring blocks judged as pieces of one line.
enum class PieceJoin {
  kNotPieces,     // nothing changed
  kSecondGone,    // b joined a's first line, or b's first line floated: b is deleted
  kFirstFloated,  // a's first line floated: the caller deletes a
};
// Side-by-side pieces of one line painted one after the other (`inter` their intersection):
// an outsized piece floats, else b's first line joins a's first line.
PieceJoin JoinLinePieces(nsPDFData::CTextPage* page, nsPDFData::CTextLine* a,
                         nsPDFData::CTextLine* b, const FlowRect& inter);
