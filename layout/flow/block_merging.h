#pragma once
// The first structural passes over the raw blocks: pieces of one visual line painted apart are
// joined, drop caps and outsized initial lines leave the flow as floating items, blocks sharing
// a horizontal band are joined, and inside a band paragraphs overlapping horizontally are joined.
#include <cstddef>
#include <functional>

#include "layout/flow/flow_geometry.h"

// The thresholds of the drop-cap and same-band tests, shared by Word and e-book pages.
namespace dropcaps {
// Blocks overlapping by this share of the shorter one's height share a band.
constexpr float kSameBand = 0.8f;
// A block this many times taller than its neighbour starts with a drop cap or outsized initial.
constexpr float kDropCapHeightRatio = 1.8f;
// Drop caps are at least this size (points); smaller tall text is ordinary text.
constexpr float kDropCapMinSize = 18;
// A drop cap overlapping its text by this share of the narrower is part of the line.
constexpr float kDropCapOverlapShare = 0.7f;
// A tall first word longer than this beside a next word shorter than kShortWord is a heading
// word, not an initial: it joins the line.
constexpr std::size_t kInitialWordLength = 3;
constexpr std::size_t kShortWord = 4;
}  // namespace dropcaps

void MergeBlocksAndDropCaps(nsPDFData::CTextPage* page);
void MergeOverlappingBlocks(nsPDFData::CTextPage* page);
void MergeOverlappingChildren(nsPDFData::CTextLine* block);

// Unlinks a block's first line from its paragraph and hands it to a new floating item.
void FloatFirstLine(nsPDFData::CTextPage* page, nsPDFData::CTextLine* block);

// What became of two neighbouring blocks judged as pieces of one line.
enum class PieceJoin {
  kNotPieces,     // nothing changed
  kSecondGone,    // b joined a's first line, or b's first line floated: b is to go
  kFirstFloated,  // a's first line floated: the caller drops a
};
// Side-by-side pieces of one line painted one after the other (`inter` their intersection):
// an outsized piece floats, else b's first line joins a's first line.
PieceJoin JoinLinePieces(nsPDFData::CTextPage* page, nsPDFData::CTextLine* a,
                         nsPDFData::CTextLine* b, const FlowRect& inter);

// What a walk over neighbouring blocks does after judging one pair.
enum class PairStep {
  kNext,        // both stay: the second becomes the first of the next pair
  kSecondGone,  // the judge emptied the second: it leaves the list
  kFirstGone,   // the first is to go: the walk takes it out of the list
};
// The step that follows what JoinLinePieces did with a pair.
PairStep StepAfterPieces(PieceJoin join);
// Sorts the page's blocks in content order, then judges each block with its next neighbour in
// turn; a first block that stays is judged again with its new neighbour.
void WalkBlockPairs(
    nsPDFData::CTextPage* page,
    const std::function<PairStep(nsPDFData::CTextLine* a, nsPDFData::CTextLine* b)>& judge);
