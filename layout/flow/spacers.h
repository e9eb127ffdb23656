#pragma once
// Vertical gaps as word processors express them: space before a paragraph, or empty spacer
// paragraphs of exact height.
#include "layout/flow/flow_geometry.h"

using NodeList = nsPDFData::NodeList;

// Gaps above this become one spacer instead of a run of 10-pt ones (no page is that tall).
constexpr float kLargestPageSide = 14400;
// Gaps up to this (points) become space before a paragraph; larger ones take spacers.
constexpr float kLargestSpaceBefore = 4;
// Points of gap a page may turn into runs of 10-pt spacers in all: room for four columns down
// the tallest page. Past it every gap becomes a single spacer, so that a page of absurd height
// cannot turn into millions of spacer paragraphs.
constexpr float kPageSpacerRunRoom = 4 * kLargestPageSide;

// What is left of one page's room for spacer runs, and the page's arena the spacers are made in;
// one budget serves every gap of the page.
class SpacerBudget {
 public:
  explicit SpacerBudget(nsPDFData::NodeArena& arena) : arena_(&arena) {}
  // Takes `gap` points of the room and says so; takes nothing when less is left.
  bool Take(float gap);
  nsPDFData::NodeArena& arena() const { return *arena_; }

 private:
  nsPDFData::NodeArena* arena_;
  float room_ = kPageSpacerRunRoom;
};

// Inserts spacers for `gap` points before `position`: 10-pt spacers while 20 or more remain,
// then one of the rest rounded to 1/20 pt. Returns what was left over: half a twip at most,
// below zero when the last spacer came out taller than the rest of the gap. A gap above `limit`
// (or above kLargestPageSide), or one the page's budget has no room left for, becomes a single
// spacer.
float InsertSpacerParagraphs(NodeList& list, float gap, NodeList::iterator position,
                             SpacerBudget& budget, float limit = kLargestPageSide);
// Turns the gap between `top` and the paragraph's first child into space before or spacers in
// `column` before `position`, in whole twips; returns what is left over, as above.
float SetSpaceBefore(nsPDFData::CTextLine* paragraph, NodeList& column, float top,
                     NodeList::iterator position, SpacerBudget& budget);
// A new spacer of the given height, made in `arena`.
nsPDFData::CTextLine* NewSpacer(nsPDFData::NodeArena& arena, float height);
