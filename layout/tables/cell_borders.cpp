// Cell sides from the rules along them and cell backgrounds from the fill map.
#include <cmath>

#include "layout/flow/flow_geometry.h"
#include "layout/tables/cell_contents.h"
#include "layout/tables/whole_points.h"

namespace {

// A piece holds a position strictly inside its extent along the rule.
bool Holds(const DrawItem& piece, float position, bool alongY) {
  const RectF& r = piece.ruleRect;
  return alongY ? (r.y < position && position < r.y + r.height) : (r.x < position && position < r.x + r.width);
}

const DrawItem* PieceAt(const DrawItem& rule, float position, bool alongY) {
  const DrawItem* choice = Holds(rule, position, alongY) ? &rule : nullptr;
  for (const DrawItem* piece : rule.absorbed) {
    if (!Holds(*piece, position, alongY)) continue;
    if (choice == nullptr || piece->lineWidth > choice->lineWidth || piece->mark > choice->mark) choice = piece;
  }
  return choice != nullptr ? choice : &rule;
}

void SetSide(const DrawItem* piece, CLogicCell& cell, int side, float position, bool alongY) {
  for (const DrawItem* a : piece->absorbed) {
    if (Holds(*a, position, alongY)) {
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

SideRules FindSides(const std::list<DrawItem*>& rules, float low, float high, float mid, bool vertical) {
  SideRules found;
  for (const DrawItem* rule : rules) {
    const RectF& r = rule->ruleRect;
    const float pos = vertical ? r.x : r.y;
    const float thick = vertical ? r.width : r.height;
    const float spanStart = vertical ? r.y : r.x;
    const float spanLength = vertical ? r.height : r.width;
    if (pos + thick < low - 3) continue;
    if (pos > high + 3) break;
    if (!(spanStart < mid && mid < spanStart + spanLength)) continue;
    const float t = 3 + 0.5f * rule->lineWidth;
    if (std::fabs(pos - low) <= t) {
      found.low = rule;
    } else if (std::fabs(pos - high) <= t) {
      found.high = rule;
    }
    if (found.low != nullptr && found.high != nullptr) break;
  }
  return found;
}

// The one fill index under the middle of the cell, or 0.
int SampleFill(const FillMap& map, float left, float top, float right, float bottom, const CellBorderSet& b) {
  const float w = right - left, h = bottom - top;
  const float rowEnd = bottom - WholePoints(b.widths[kSideBottom]) - h / 6;
  const float colEnd = right - WholePoints(b.widths[kSideRight]) - w / 6;
  const int y0 = WholePoints(top + WholePoints(b.widths[kSideTop]) + h / 6);
  const int x0 = WholePoints(left + WholePoints(b.widths[kSideLeft]) + w / 6);
  if (!(y0 < rowEnd)) return 0;
  // Every sample lies in the map or ends the sampling, so the loops stay within the map's size.
  int index = 0;
  bool sampled = false;
  for (int y = y0; y < rowEnd; ++y) {
    for (int x = x0; x < colEnd; ++x) {
      const int here = map.At(x, y);
      if (here == 0 || (sampled && here != index)) return 0;
      index = here;
      sampled = true;
    }
  }
  return sampled ? index : 0;
}

}  // namespace

const DrawItem* RulePieceAtY(const DrawItem& rule, float y) { return PieceAt(rule, y, true); }
const DrawItem* RulePieceAtX(const DrawItem& rule, float x) { return PieceAt(rule, x, false); }

void SetCellBordersAndFill(const nsPDFData::CLogicTable& table, CLogicCell& cell, const CPageArea& area,
                           std::vector<DrawGroup*>& shapes, const FillMap* fillMap, const FillColourList& colours) {
  const RectF rect = CellRect(cell, table);
  const float left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
  const float midX = left + 0.5f * rect.width, midY = top + 0.5f * rect.height;

  const SideRules lr = FindSides(area.attachedVRules, left, right, midY, true);
  if (lr.low != nullptr) SetSide(RulePieceAtY(*lr.low, midY), cell, kSideLeft, midY, true);
  if (lr.high != nullptr) SetSide(RulePieceAtY(*lr.high, midY), cell, kSideRight, midY, true);
  const SideRules tb = FindSides(area.attachedHRules, top, bottom, midX, false);
  if (tb.low != nullptr) SetSide(RulePieceAtX(*tb.low, midX), cell, kSideTop, midX, false);
  if (tb.high != nullptr) SetSide(RulePieceAtX(*tb.high, midX), cell, kSideBottom, midX, false);

  if (fillMap == nullptr) return;
  const float* widths = cell.borders.widths;
  if (!(top + widths[kSideTop] + widths[kSideBottom] <= bottom - 6)) return;
  if (!(left + widths[kSideLeft] + widths[kSideRight] <= right - 6)) return;
  const int index = SampleFill(*fillMap, left, top, right, bottom, cell.borders);
  if (index <= 0 || static_cast<std::size_t>(index) > colours.size()) return;
  const RgbaColor& c = colours[static_cast<std::size_t>(index) - 1];
  if (c.red < 250 || c.green < 250 || c.blue < 250) {
    cell.fillRed = c.red;
    cell.fillGreen = c.green;
    cell.fillBlue = c.blue;
    cell.fillAlpha = c.alpha;
  }
  for (DrawGroup* shape : shapes) {
    const RectF& s = shape->bounds;
    if (s.y + s.height < top) continue;
    if (s.y > bottom) break;
    const RectF i = IntersectRect(s, rect);
    if (i.width > 0 && i.height > 0) shape->usedForDecoration = 1;
  }
}
