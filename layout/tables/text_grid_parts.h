#pragma once
// What the two text-based grid builders share: the free horizontal stretches of each text row,
// the channels free in every row, the pairs of rows a row rule may go between, and the placing
// of such a row rule on a drawn rule or in the middle between the rows.
#include <vector>

#include "layout/tables/rule_axis.h"
#include "layout/tables/rule_frames.h"

// A drawn rule within this of a row or column position lies at that position (and a position
// this close to a channel lies in it): drawing programs place rules a few points off.
constexpr float kGridPositionSlack = 4;
// Thickness of the rules the builders make.
constexpr float kGridRuleThickness = 1;

// A horizontal stretch x .. x + width free of text.
struct GapInterval {
  float x = 0;
  float width = 0;
  bool absorbed = false;  // merged into another channel
  float Right() const { return x + width; }
};
using GapList = std::vector<GapInterval>;

// Two consecutive rows that a row rule is to separate.
struct RowPair {
  RectF row;
  RectF next;
  float nextFirstLineHeight = 0;
};

// The free stretches of a text row across the area: from far left of the area to the first cell
// text, between cell texts that do not touch, and from the last one to far right.
GapList RowGaps(const nsPDFData::CTextLine& row, const RectF& area);
// For each interval of `a`, in order, its overlaps wider than 0 with the intervals of `b`.
GapList OverlapByWidth(const GapList& a, const GapList& b);
// The stretches of the area free in every row.
GapList ChannelsFreeInEveryRow(const std::vector<GapList>& rowGaps, const RectF& area);
// The height of the first line of the row's first cell text with lines, else the row's height.
float FirstLineHeight(const nsPDFData::CTextLine& row);
RowPair MakeRowPair(const nsPDFData::CTextLine& row, const nsPDFData::CTextLine& next);

// The rows of a block list as text lines (rows that are not containers are left out).
std::vector<nsPDFData::CTextLine*> RowsOf(const BlockList& rows);

// Puts a full-width row rule between the pair: on the first of `rowPositions` (ascending) that
// lies in the window between the rows, stretching the first area rule there and freeing the
// others at that height; else a new rule midway between the rows. Returns its y; `isNew` says
// which.
float PlaceRowRule(CPageArea& area, const std::vector<float>& rowPositions, const RowPair& pair,
                   bool& isNew);

// Stretches the first of the area's rules at the position (within 4; y of horizontal, x of
// vertical rules) over the whole area and frees the other rules there.
void StretchAreaRulesAt(CPageArea& area, RuleAxis axis, float position);
// Sets the rule's rectangle (its drawn box and its rule rectangle).
void SetRuleRect(DrawItem& rule, const RectF& rect);
