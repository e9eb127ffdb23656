// Shaded rows as row rules. Rows shaded in turn are filled rectangles of one extent, each a row
// high, one under the other with a plain row (no higher than two shaded rows) or none between
// them (rows shaded in two colours). Two or more such make a run; its edges, and one plain row
// above and below it where text stands there (a plain header or last row), become horizontal
// rules that the rule-band search reads like drawn ones.
#include "layout/tables/fill_rows.h"

#include <algorithm>
#include <cmath>

#include "layout/tables/sheet_grid.h"
#include "model/geometry.h"

namespace {

// A shaded row is at least this wide (as a table's rules are)...
constexpr float kMinShadedRowWidth = 72;
// ...and between these heights (a row of text, not a rule nor a panel).
constexpr float kMinShadedRowHeight = 6;
constexpr float kMaxShadedRowHeight = 48;
// Shaded rows of one run start and end this close.
constexpr float kSameEdgeSlack = 2;
// The plain row between two shaded ones is at most this many shaded rows high.
constexpr float kMaxPlainRowShare = 2;
// A run needs this many shaded rows.
constexpr std::size_t kMinShadedRows = 2;

bool ShadedRow(const DrawGroup& group) {
  const RectF& r = group.bounds;
  return r.width >= kMinShadedRowWidth && r.height >= kMinShadedRowHeight &&
         r.height <= kMaxShadedRowHeight;
}

bool SameExtent(const RectF& a, const RectF& b) {
  return std::fabs(a.x - b.x) <= kSameEdgeSlack &&
         std::fabs(RightOf(a) - RightOf(b)) <= kSameEdgeSlack;
}

// Whether `next` follows `row` in a run: same extent, right under it or with a plain row between
// them no higher than the bound, and about as high as `row`.
bool Follows(const RectF& row, const RectF& next) {
  const float gap = next.y - BottomOf(row);
  return SameExtent(row, next) && gap >= -kSameEdgeSlack && gap <= kMaxPlainRowShare * row.height &&
         std::fabs(next.height - row.height) <= kSameEdgeSlack;
}

void AddRule(DrawGroup& owner, RuleList& hRules, const RectF& row, float y) {
  owner.items.push_back(NewRuleItem(row.x, y, row.width, 1));
  hRules.push_back(owner.items.back().get());
}

// Whether text stands in the band of the row's extent from `top`, `height` high.
bool HoldsText(const nsPDFData::CTextPage& page, const RectF& row, float top, float height) {
  return !CollectPagePieces(page, {row.x, top, row.width, height}, PieceText::kRectsOnly).empty();
}

}  // namespace

void AddShadedRowRules(nsPDFData::CTextPage& page, const std::vector<DrawGroup*>& shapes,
                       RuleList& hRules) {
  std::vector<RectF> rows;
  for (const DrawGroup* group : shapes) {
    if (group != nullptr && ShadedRow(*group)) rows.push_back(group->bounds);
  }
  std::sort(rows.begin(), rows.end(), [](const RectF& a, const RectF& b) { return a.y < b.y; });
  std::vector<bool> used(rows.size(), false);
  // The rules belong to a group of the page's arena that is no drawing of the page.
  DrawGroup* owner = nullptr;
  for (std::size_t first = 0; first < rows.size(); ++first) {
    if (used[first]) continue;
    std::vector<std::size_t> run = {first};
    for (std::size_t next = first + 1; next < rows.size(); ++next) {
      if (!used[next] && Follows(rows[run.back()], rows[next])) run.push_back(next);
    }
    if (run.size() < kMinShadedRows) continue;
    if (owner == nullptr) owner = page.arena.Make<DrawGroup>();
    for (std::size_t i : run) {
      used[i] = true;
      AddRule(*owner, hRules, rows[i], rows[i].y);
      AddRule(*owner, hRules, rows[i], BottomOf(rows[i]));
    }
    const RectF& top = rows[run.front()];
    const RectF& bottom = rows[run.back()];
    // Rows shaded in two colours touch: the row outside the run is taken as high as a shaded one.
    const float gap = rows[run[1]].y - BottomOf(top);
    const float plain = gap > kSameEdgeSlack ? gap : top.height;
    if (HoldsText(page, top, top.y - plain, plain)) AddRule(*owner, hRules, top, top.y - plain);
    if (HoldsText(page, bottom, BottomOf(bottom), plain))
      AddRule(*owner, hRules, bottom, BottomOf(bottom) + plain);
  }
  if (owner != nullptr) std::stable_sort(hRules.begin(), hRules.end(), LessByRuleTop);
}
