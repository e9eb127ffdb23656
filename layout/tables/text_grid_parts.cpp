// Shared steps of the data-structure and individual-data grid builders: gaps between the cell
// texts of each row, the channels free in every row, and the row rules between two rows.
#include "layout/tables/text_grid_parts.h"

#include <cmath>

namespace {

using nsPDFData::AsLine;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// The outer gaps of a row reach this far beyond the area, so that a channel at an area border is
// found like any other.
constexpr float kOuterGapReach = 1000;
// The window for a row rule starts the upper row's height over this down into that row...
constexpr float kWindowUpperDivisor = 1.5f;
// ...and ends the lower row's first line height over this down into the lower row.
constexpr float kWindowLowerDivisor = 3;

}  // namespace

GapList RowGaps(const CTextLine& row, const RectF& area) {
  const float farLeft = area.x - kOuterGapReach;
  const float farRight = RightOf(area) + kOuterGapReach;
  GapList gaps;
  float from = farLeft;
  bool first = true;
  for (const CTextBase* paragraph : row.children) {
    const RectF& p = paragraph->rect;
    if (first || from < p.x) gaps.push_back({from, p.x - from});
    first = false;
    from = RightOf(p);
  }
  gaps.push_back({from, farRight - from});
  return gaps;
}

GapList OverlapByWidth(const GapList& a, const GapList& b) {
  GapList out;
  for (const GapInterval& x : a) {
    for (const GapInterval& y : b) {
      const float left = std::max(x.x, y.x);
      const float width = std::min(x.Right(), y.Right()) - left;
      if (width > 0) out.push_back({left, width});
    }
  }
  return out;
}

GapList ChannelsFreeInEveryRow(const std::vector<GapList>& rowGaps, const RectF& area) {
  GapList channels{{area.x, area.width}};
  for (const GapList& gaps : rowGaps) {
    channels = OverlapByWidth(channels, gaps);
    if (channels.empty()) break;
  }
  return channels;
}

float FirstLineHeight(const CTextLine& row) {
  for (const CTextBase* object : row.children) {
    const CTextLine* paragraph = AsLine(object);
    if (paragraph != nullptr && !paragraph->children.empty())
      return paragraph->children.front()->rect.height;
  }
  return row.rect.height;
}

RowPair MakeRowPair(const CTextLine& row, const CTextLine& next) {
  return {row.rect, next.rect, FirstLineHeight(next)};
}

std::vector<CTextLine*> RowsOf(const BlockList& rows) {
  std::vector<CTextLine*> out;
  for (CTextBase* object : rows) {
    if (CTextLine* row = AsLine(object)) out.push_back(row);
  }
  return out;
}

void SetRuleRect(DrawItem& rule, const RectF& rect) {
  rule.ruleRect = rect;
  rule.bounds = rect;
}

void StretchAreaRulesAt(CPageArea& area, RuleAxis axis, float position) {
  const bool horizontal = axis == RuleAxis::kHorizontal;
  AreaRuleList& rules = horizontal ? area.hRules : area.vRules;
  const RectF& a = area.rect;
  const RectF across = horizontal ? RectF{a.x, position, a.width, kGridRuleThickness}
                                  : RectF{position, a.y, kGridRuleThickness, a.height};
  DrawItem* kept = nullptr;
  for (auto it = rules.begin(); it != rules.end();) {
    DrawItem* rule = it->get();
    const float at = horizontal ? rule->ruleRect.y : rule->ruleRect.x;
    if (std::fabs(at - position) > kGridPositionSlack) {
      ++it;
    } else if (kept == nullptr) {
      kept = rule;
      SetRuleRect(*rule, across);
      ++it;
    } else {
      it = area.EraseRule(rules, it);
    }
  }
}

float PlaceRowRule(CPageArea& area, const std::vector<float>& rowPositions, const RowPair& pair,
                   bool& isNew) {
  const float top = pair.row.y + pair.row.height / kWindowUpperDivisor;
  const float bottom = pair.next.y + pair.nextFirstLineHeight / kWindowLowerDivisor;
  for (float p : rowPositions) {
    if (!(p > top)) continue;
    if (!(p < bottom)) break;
    StretchAreaRulesAt(area, RuleAxis::kHorizontal, p);
    isNew = false;
    return p;
  }
  const float rowBottom = BottomOf(pair.row);
  const float lo = std::min(rowBottom, pair.next.y);
  const float hi = std::max(rowBottom, pair.next.y);
  const float middle = lo + (hi - lo) * 0.5f;
  AppendNewRule(area.hRules, area.rect.x, middle, area.rect.width, kGridRuleThickness);
  area.hRules.sort(LessByRuleTop);
  isNew = true;
  return middle;
}
