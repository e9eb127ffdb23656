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
// A drawn rule within this of a row position lies at that position.
constexpr float kPositionSlack = 4;
// The window for a row rule starts this share of the upper row's height down into it...
constexpr float kWindowUpperShare = 1 / 1.5f;
// ...and ends this share of the lower row's first line down into that row.
constexpr float kWindowLowerShare = 1 / 3.0f;
// Thickness of a synthesized rule.
constexpr float kRuleThickness = 1;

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

void FreeAreaRule(CPageArea& area, DrawItem* rule) {
  for (DrawItem** border : {&area.leftRule, &area.topRule, &area.rightRule, &area.bottomRule}) {
    if (*border == rule) *border = nullptr;
  }
  delete rule;
}

float PlaceRowRule(CPageArea& area, const std::vector<float>& rowPositions, const RowPair& pair,
                   bool& isNew) {
  const float top = pair.row.y + pair.row.height * kWindowUpperShare;
  const float bottom = pair.next.y + pair.nextFirstLineHeight * kWindowLowerShare;
  for (float p : rowPositions) {
    if (!(p > top)) continue;
    if (!(p < bottom)) break;
    DrawItem* kept = nullptr;
    for (auto it = area.hRules.begin(); it != area.hRules.end();) {
      DrawItem* rule = *it;
      if (std::fabs(rule->ruleRect.y - p) > kPositionSlack) {
        ++it;
      } else if (kept == nullptr) {
        kept = rule;
        SetRuleRect(*rule, {area.rect.x, p, area.rect.width, kRuleThickness});
        ++it;
      } else {
        it = area.hRules.erase(it);
        FreeAreaRule(area, rule);
      }
    }
    isNew = false;
    return p;
  }
  const float rowBottom = BottomOf(pair.row);
  const float lo = std::min(rowBottom, pair.next.y);
  const float hi = std::max(rowBottom, pair.next.y);
  const float middle = lo + (hi - lo) * 0.5f;
  AppendNewRule(area.hRules, area.rect.x, middle, area.rect.width, kRuleThickness);
  area.hRules.sort(LessByRuleTop);
  isNew = true;
  return middle;
}
