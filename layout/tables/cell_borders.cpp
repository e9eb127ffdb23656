// Cell sides and backgrounds. Each side of a cell takes its width, dash and colour from the page
// rule along it, at the middle of the side (a merged rule may be made of pieces drawn differently,
// so the piece there counts). The background is the one fill that covers the inner part of the
// cell in the fill map; shapes under a coloured cell are then decoration of the table.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "layout/tables/cell_contents.h"
#include "layout/tables/rule_axis.h"
#include "layout/tables/whole_points.h"
#include "model/geometry.h"

namespace {

// A rule within this (plus half its line width) of a cell side runs along it.
constexpr float kSideReach = 3;
// The fill is sampled inside the borders, a sixth of the cell's width and height further in,
// away from neighbouring fills and anti-aliased edges.
constexpr float kFillSampleInsetDivisor = 6;
// A cell needs this much room inside its borders, both ways, to have a background at all.
constexpr float kMinFillRoom = 6;
// Fills with every channel at least this are white paper, not a background.
constexpr double kWhiteFillChannel = 250;

// A piece holds a position strictly inside its extent along the rule.
bool Holds(const DrawItem& piece, float position, RuleAxis axis) {
  const RectF& r = piece.ruleRect;
  return axis == RuleAxis::kVertical ? (r.y < position && position < BottomOf(r))
                                     : (r.x < position && position < RightOf(r));
}

const DrawItem* PieceAt(const DrawItem& rule, float position, RuleAxis axis) {
  const DrawItem* choice = Holds(rule, position, axis) ? &rule : nullptr;
  for (const DrawItem* piece : rule.absorbed) {
    if (!Holds(*piece, position, axis)) continue;
    if (choice == nullptr || piece->lineWidth > choice->lineWidth || piece->mark > choice->mark)
      choice = piece;
  }
  return choice != nullptr ? choice : &rule;
}

void SetSide(const DrawItem* piece, CLogicCell& cell, int side, float position, RuleAxis axis) {
  for (const DrawItem* a : piece->absorbed) {
    if (Holds(*a, position, axis)) {
      piece = a;
      break;
    }
  }
  CellBorderSet& b = cell.borders;
  b.dashes[side] = piece->dash;
  b.widths[side] = piece->lineWidth;
  if (piece->isStroked) b.colors[side] = {piece->red, piece->green, piece->blue, piece->alpha};
}

// Finds the rules along two opposite sides of a cell. `rules` run across the axis (ordered by
// their position on it); pos and span pick the rule rectangle's position and its extent.
struct SideRules {
  const DrawItem* low = nullptr;
  const DrawItem* high = nullptr;
};

// The rule's far edge across the axis: its position plus its thickness.
float FarEdge(const DrawItem& rule, RuleAxis axis) {
  const RectF& r = rule.ruleRect;
  return axis == RuleAxis::kVertical ? r.x + r.width : r.y + r.height;
}

// `reach`: for each rule, the farthest far edge up to it (AttachedRuleReach). The rules before
// the first whose reach is not short of the sides end short of them all, so the search passes
// over them as a walk from the first rule would.
SideRules FindSides(const std::vector<DrawItem*>& rules, const std::vector<float>& reach, float low,
                    float high, float mid, RuleAxis axis) {
  const bool vertical = axis == RuleAxis::kVertical;
  SideRules found;
  const float nearest = low - kSideReach;
  const auto first = std::partition_point(reach.begin(), reach.end(),
                                          [nearest](float edge) { return edge < nearest; });
  for (auto it = rules.begin() + (first - reach.begin()); it != rules.end(); ++it) {
    const DrawItem* rule = *it;
    const RectF& r = rule->ruleRect;
    const float pos = vertical ? r.x : r.y;
    const float thick = vertical ? r.width : r.height;
    const float spanStart = vertical ? r.y : r.x;
    const float spanLength = vertical ? r.height : r.width;
    if (pos + thick < nearest) continue;
    if (pos > high + kSideReach) break;
    if (!(spanStart < mid && mid < spanStart + spanLength)) continue;
    const float t = kSideReach + 0.5f * rule->lineWidth;
    if (std::fabs(pos - low) <= t) {
      found.low = rule;
    } else if (std::fabs(pos - high) <= t) {
      found.high = rule;
    }
    if (found.low != nullptr && found.high != nullptr) break;
  }
  return found;
}

// The first whole number not below `v` (which is finite or infinite, not NaN), kept within the
// range of int, beyond which no fill map reaches.
long long FirstWholeAtOrAfter(float v) {
  const double limit = std::numeric_limits<int>::max();
  return static_cast<long long>(std::clamp(std::ceil(static_cast<double>(v)), -limit, limit));
}

// The one fill index under the middle of the cell, or 0.
int SampleFill(const FillMap& map, float left, float top, float right, float bottom,
               const CellBorderSet& b) {
  const float w = right - left, h = bottom - top;
  const float rowEnd = bottom - WholePoints(b.widths[kSideBottom]) - h / kFillSampleInsetDivisor;
  const float colEnd = right - WholePoints(b.widths[kSideRight]) - w / kFillSampleInsetDivisor;
  const int y0 = WholePoints(top + WholePoints(b.widths[kSideTop]) + h / kFillSampleInsetDivisor);
  const int x0 = WholePoints(left + WholePoints(b.widths[kSideLeft]) + w / kFillSampleInsetDivisor);
  if (!(y0 < rowEnd) || !(x0 < colEnd)) return 0;
  // The samples are the whole points from (x0, y0) short of colEnd and rowEnd: all must show one
  // fill.
  return map.OneIndexIn(x0, FirstWholeAtOrAfter(colEnd), y0, FirstWholeAtOrAfter(rowEnd));
}

}  // namespace

const DrawItem* RulePieceAtY(const DrawItem& rule, float y) {
  return PieceAt(rule, y, RuleAxis::kVertical);
}
const DrawItem* RulePieceAtX(const DrawItem& rule, float x) {
  return PieceAt(rule, x, RuleAxis::kHorizontal);
}

namespace {

void SetCellSides(CLogicCell& cell, const RectF& rect, const CPageArea& area,
                  const AttachedRuleReach& reach) {
  const float left = rect.x, top = rect.y, right = RightOf(rect), bottom = BottomOf(rect);
  const float midX = left + 0.5f * rect.width, midY = top + 0.5f * rect.height;
  const SideRules lr =
      FindSides(area.attachedVRules, reach.v, left, right, midY, RuleAxis::kVertical);
  if (lr.low != nullptr)
    SetSide(RulePieceAtY(*lr.low, midY), cell, kSideLeft, midY, RuleAxis::kVertical);
  if (lr.high != nullptr)
    SetSide(RulePieceAtY(*lr.high, midY), cell, kSideRight, midY, RuleAxis::kVertical);
  const SideRules tb =
      FindSides(area.attachedHRules, reach.h, top, bottom, midX, RuleAxis::kHorizontal);
  if (tb.low != nullptr)
    SetSide(RulePieceAtX(*tb.low, midX), cell, kSideTop, midX, RuleAxis::kHorizontal);
  if (tb.high != nullptr)
    SetSide(RulePieceAtX(*tb.high, midX), cell, kSideBottom, midX, RuleAxis::kHorizontal);
}

// The cell's background from the fill map; the shapes under the cell become decoration.
void SetCellFill(CLogicCell& cell, const RectF& rect, std::vector<DrawGroup*>& shapes,
                 const FillMap& fillMap, const FillColourList& colours) {
  const float left = rect.x, top = rect.y, right = RightOf(rect), bottom = BottomOf(rect);
  const float* widths = cell.borders.widths;
  if (!(top + widths[kSideTop] + widths[kSideBottom] <= bottom - kMinFillRoom)) return;
  if (!(left + widths[kSideLeft] + widths[kSideRight] <= right - kMinFillRoom)) return;
  const int index = SampleFill(fillMap, left, top, right, bottom, cell.borders);
  if (index <= 0 || static_cast<std::size_t>(index) > colours.size()) return;
  const RgbaColor& c = colours[static_cast<std::size_t>(index) - 1];
  if (c.red < kWhiteFillChannel || c.green < kWhiteFillChannel || c.blue < kWhiteFillChannel) {
    cell.fillRed = c.red;
    cell.fillGreen = c.green;
    cell.fillBlue = c.blue;
    cell.fillAlpha = c.alpha;
  }
  for (DrawGroup* shape : shapes) {
    const RectF& s = shape->bounds;
    if (BottomOf(s) < top) continue;
    if (s.y > bottom) break;
    if (OverlapWidth(s, rect) > 0 && OverlapHeight(s, rect) > 0) shape->usedForDecoration = 1;
  }
}

}  // namespace

AttachedRuleReach ReachOfAttachedRules(const CPageArea& area) {
  AttachedRuleReach reach;
  auto fill = [](const std::vector<DrawItem*>& rules, RuleAxis axis, std::vector<float>& out) {
    out.reserve(rules.size());
    float farthest = -std::numeric_limits<float>::infinity();
    for (const DrawItem* rule : rules) {
      // An edge that is not a number is never passed over, nor is any rule after it.
      const float edge = FarEdge(*rule, axis);
      farthest =
          std::isnan(edge) ? std::numeric_limits<float>::infinity() : std::max(farthest, edge);
      out.push_back(farthest);
    }
  };
  fill(area.attachedHRules, RuleAxis::kHorizontal, reach.h);
  fill(area.attachedVRules, RuleAxis::kVertical, reach.v);
  return reach;
}

void SetCellBordersAndFill(const nsPDFData::CLogicTable& table, CLogicCell& cell,
                           const CPageArea& area, const AttachedRuleReach& reach,
                           std::vector<DrawGroup*>& shapes, const FillMap* fillMap,
                           const FillColourList& colours) {
  const RectF rect = CellRect(cell, table);
  SetCellSides(cell, rect, area, reach);
  if (fillMap != nullptr) SetCellFill(cell, rect, shapes, *fillMap, colours);
}
