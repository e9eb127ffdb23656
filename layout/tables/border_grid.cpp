// A ruled table from the rules of one area. Drawn tables are rarely exact: an inner rule may stop
// short of the rule it should meet. The snap pass keeps a rule that meets a crossing rule at both
// ends, drops one that meets none (or is short), and for one that meets a crossing rule at one end
// adds a joint rule at its free end between its neighbours, so that every cell gets closed. Row
// and column boundaries are the rule positions, nearby ones taken as one; a grid slot joins its
// neighbour when no long enough rule runs between their middles, which gives spanning cells.
#include "layout/tables/border_grid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "layout/tables/rule_frames.h"

namespace {

// A rule meeting a crossing rule at one end only is kept (and jointed) when at least this long.
constexpr float kMinJointedRuleLength = 12;
// Rule positions closer than this are one row (column) boundary.
constexpr float kBoundaryMerge = 4;
// Rules no longer than this never separate two slots.
constexpr float kMinSeparatingLength = 6;
// A separating rule must reach this far into the span of the slots it separates.
constexpr float kSeparatingReach = 4;
// Where the boundary search starts: a position off the page, so the first rule always counts.
constexpr float kNoBoundary = -100;

bool IsBorder(const CPageArea& area, const DrawItem* rule) {
  return rule == area.leftRule || rule == area.topRule || rule == area.rightRule ||
         rule == area.bottomRule;
}

// Horizontal pass: every rule after the top border up to the bottom border. The vertical pass is
// the same with the axes exchanged; `Axes` maps a rule rectangle onto "along" and "across".
struct Axes {
  bool horizontal;
  float Along(const RectF& r) const { return horizontal ? r.x : r.y; }
  float Across(const RectF& r) const { return horizontal ? r.y : r.x; }
  float Length(const RectF& r) const { return horizontal ? r.width : r.height; }
  float Thickness(const RectF& r) const { return horizontal ? r.height : r.width; }
};

// Which ends of rule h meet a crossing rule.
struct AttachedEnds {
  bool start = false;
  bool end = false;
};

AttachedEnds FindAttachedEnds(const AreaRuleList& crossing, const RectF& h, const Axes& ax) {
  AttachedEnds ends;
  const float across = ax.Across(h);
  for (const std::unique_ptr<DrawItem>& V : crossing) {
    const RectF& v = V->ruleRect;
    // A crossing rule runs along this rule's "across" axis.
    if (!(ax.Across(v) - kRuleEndSnap < across &&
          across < ax.Across(v) + ax.Thickness(v) + kRuleEndSnap))
      continue;
    if (std::fabs(ax.Along(v) - ax.Along(h)) <= kRuleEndSnap) ends.start = true;
    if (std::fabs(ax.Along(v) - (ax.Along(h) + ax.Length(h))) <= kRuleEndSnap) ends.end = true;
    if (ends.start && ends.end) break;
  }
  return ends;
}

// The parallel rules just before and after rule H that cover position X along the axis, between
// which a joint rule closes H's free end; either is null when there is none.
struct JointNeighbours {
  const DrawItem* before = nullptr;
  const DrawItem* after = nullptr;
};

JointNeighbours FindJointNeighbours(const AreaRuleList& rules, const DrawItem* H, float X,
                                    const Axes& ax) {
  const float across = ax.Across(H->ruleRect);
  JointNeighbours n;
  for (const std::unique_ptr<DrawItem>& owned : rules) {
    const DrawItem* C = owned.get();
    const RectF& c = C->ruleRect;
    if (!ax.horizontal && C == H) continue;
    if (ax.horizontal && n.before != nullptr && C == H) {
      n.after = H;
      break;
    }
    const bool covers =
        ax.Along(c) - kRuleEndSnap < X && X < ax.Along(c) + ax.Length(c) + kRuleEndSnap;
    if (!covers) continue;
    if (ax.Across(c) < across + kRuleEndSnap) {
      if (n.before == nullptr || ax.Across(c) <= across - kRuleEndSnap) {
        n.before = C;
      } else {
        n.after = C;
        break;
      }
    } else {
      n.after = C;
      break;
    }
  }
  return n;
}

void SnapPass(CPageArea& area, AreaRuleList& rules, AreaRuleList& crossing, const Axes& ax,
              const DrawItem* last) {
  auto it = rules.begin();
  if (it != rules.end()) ++it;  // the top (left) border
  while (it != rules.end()) {
    const DrawItem* H = it->get();
    if (H == last) break;
    if (IsBorder(area, H)) {
      ++it;
      continue;
    }
    const RectF& h = H->ruleRect;
    const AttachedEnds ends = FindAttachedEnds(crossing, h, ax);
    if (ends.start && ends.end) {
      ++it;
      continue;
    }
    if ((!ends.start && !ends.end) || ax.Length(h) < kMinJointedRuleLength) {
      it = area.EraseRule(rules, it);
      continue;
    }
    const float X = ends.start ? ax.Along(h) + ax.Length(h) : ax.Along(h);
    const JointNeighbours n = FindJointNeighbours(rules, H, X, ax);
    if (n.before != nullptr && n.after != nullptr) {
      const float a = ax.Across(n.before->ruleRect), b = ax.Across(n.after->ruleRect);
      std::unique_ptr<DrawItem> joint =
          ax.horizontal ? NewRuleItem(X, a, 1, b - a) : NewRuleItem(a, X, b - a, 1);
      // Where appending and a stable sort would put it: after every rule not beyond it.
      const auto at =
          std::find_if(crossing.begin(), crossing.end(), [&](const std::unique_ptr<DrawItem>& r) {
            return ax.horizontal ? LessByRuleLeft(joint, r) : LessByRuleTop(joint, r);
          });
      crossing.insert(at, std::move(joint));
    }
    ++it;
  }
}

// Row heights are written in whole steps of this many points (a twentieth, the finest step of
// a word processor's row height); rows measured on it from the table's top keep each row's
// rounding from adding up down the table.
constexpr double kRowHeightStep = 1.0 / 20;

// Moves every row boundary after the first to the nearest whole number of height steps below
// the first, so that each row is a whole number of steps and each boundary is within half a
// step of its rule.
void RowsOnHeightSteps(std::vector<float>& rows) {
  if (rows.empty()) return;
  const double top = rows.front();
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const double steps = std::round((rows[i] - top) / kRowHeightStep);
    rows[i] = static_cast<float>(top + steps * kRowHeightStep);
  }
}

float Middle(const std::vector<float>& bounds, int k) {
  return bounds[k - 1] + (bounds[k] - bounds[k - 1]) * 0.5f;
}

}  // namespace

void SnapAreaRules(CPageArea& area) {
  area.hRules.sort(LessByRuleTop);
  area.vRules.sort(LessByRuleLeft);
  SnapPass(area, area.hRules, area.vRules, Axes{true}, area.bottomRule);
  SnapPass(area, area.vRules, area.hRules, Axes{false}, area.rightRule);
  area.hRules.sort(LessByRuleTop);
  area.vRules.sort(LessByRuleLeft);
}

std::vector<float> RuleBoundaries(const AreaRuleList& rules, RuleAxis axis) {
  const bool horizontal = axis == RuleAxis::kHorizontal;
  std::vector<float> out;
  float prev = kNoBoundary;
  for (const std::unique_ptr<DrawItem>& rule : rules) {
    // A row starts at the top edge of the rule above it (half its stroke above the stroke's
    // middle, where its rectangle starts), as the rule is drawn in the row's own height: every
    // row is then the pitch of its rules, the first and last included.
    const float p = horizontal ? rule->ruleRect.y - rule->lineWidth / 2 : rule->ruleRect.x;
    if (std::fabs(prev - p) > kBoundaryMerge) out.push_back(p);
    prev = p;
  }
  if (horizontal) RowsOnHeightSteps(out);
  return out;
}

std::unique_ptr<nsPDFData::CLogicTable> TableOnBoundaries(std::vector<float> rows,
                                                          std::vector<float> cols) {
  if (rows.size() < 2 || cols.size() < 2) return nullptr;
  // A grid beyond any real table (a drawing of tens of thousands of rules) gets no table
  // rather than a slot matrix of unbounded size.
  if (static_cast<double>(rows.size() - 1) * static_cast<double>(cols.size() - 1) > kMaxGridSlots)
    return nullptr;
  for (float v : rows) {
    if (!std::isfinite(v)) return nullptr;
  }
  for (float v : cols) {
    if (!std::isfinite(v)) return nullptr;
  }
  auto table = std::make_unique<nsPDFData::CLogicTable>();
  table->rect = {cols.front(), rows.front(), cols.back() - cols.front(),
                 rows.back() - rows.front()};
  table->rowBounds = std::move(rows);
  table->colBounds = std::move(cols);
  return table;
}

std::unique_ptr<nsPDFData::CLogicTable> CreateTableGrid(const CPageArea& area) {
  if (area.hRules.empty() || area.vRules.empty()) return nullptr;
  return TableOnBoundaries(RuleBoundaries(area.hRules, RuleAxis::kHorizontal),
                           RuleBoundaries(area.vRules, RuleAxis::kVertical));
}

namespace {

// The rules of an area's list, in list order, for reading.
std::vector<const DrawItem*> RuleViews(const AreaRuleList& rules) {
  std::vector<const DrawItem*> views;
  views.reserve(rules.size());
  for (const std::unique_ptr<DrawItem>& rule : rules) views.push_back(rule.get());
  return views;
}

// Rules between two positions along the axis across them: those at or after `from` are found
// by binary search in the sorted rules, so a cell test does not walk the whole list.
template <typename Separates>
bool NoRuleBetween(const std::vector<const DrawItem*>& rules, RuleAxis axis, float from, float to,
                   Separates separates) {
  const bool horizontal = axis == RuleAxis::kHorizontal;
  auto at = [horizontal](const DrawItem* r) { return horizontal ? r->ruleRect.y : r->ruleRect.x; };
  auto it = std::partition_point(rules.begin(), rules.end(),
                                 [&](const DrawItem* r) { return at(r) < from; });
  bool seen = false;
  for (; it != rules.end() && !(at(*it) > to); ++it) {
    if (separates((*it)->ruleRect)) return false;
    seen = true;
  }
  return seen;
}

bool NoRowRule(const std::vector<const DrawItem*>& hRules, float from, float to, float left,
               float right) {
  return NoRuleBetween(hRules, RuleAxis::kHorizontal, from, to, [&](const RectF& r) {
    return r.width > kMinSeparatingLength && r.x < right - kSeparatingReach &&
           RightOf(r) > left + kSeparatingReach;
  });
}

bool NoColumnRule(const std::vector<const DrawItem*>& vRules, float top, float bottom, float from,
                  float to) {
  return NoRuleBetween(vRules, RuleAxis::kVertical, from, to, [&](const RectF& r) {
    return r.height > kMinSeparatingLength && r.y < bottom - kSeparatingReach &&
           BottomOf(r) > top + kSeparatingReach;
  });
}

}  // namespace

void CreateTableCells(nsPDFData::CLogicTable& table, CPageArea& area) {
  const int R = static_cast<int>(table.rowBounds.size());
  const int C = static_cast<int>(table.colBounds.size());
  if (R < 2 || C < 2) return;
  area.hRules.sort(LessByRuleTop);
  area.vRules.sort(LessByRuleLeft);
  const std::vector<const DrawItem*> hRules = RuleViews(area.hRules);
  const std::vector<const DrawItem*> vRules = RuleViews(area.vRules);
  const auto& rows = table.rowBounds;
  const auto& cols = table.colBounds;
  std::vector<char> taken(static_cast<std::size_t>(R - 1) * static_cast<std::size_t>(C - 1), 0);
  table.cells.reserve(table.cells.size() + taken.size());
  auto slot = [&](int r, int c) -> char& {
    return taken[static_cast<std::size_t>(r - 1) * (C - 1) + (c - 1)];
  };
  for (int r0 = 1; r0 <= R - 1; ++r0) {
    for (int c0 = 1; c0 <= C - 1; ++c0) {
      if (slot(r0, c0)) continue;
      int r = r0;
      while (r < R - 1 &&
             NoRowRule(hRules, Middle(rows, r), Middle(rows, r + 1), cols[c0 - 1], cols[c0]))
        ++r;
      int c = c0;
      while (c < C - 1 && !slot(r0, c + 1) &&
             NoColumnRule(vRules, rows[r0 - 1], rows[r], Middle(cols, c), Middle(cols, c + 1))) {
        ++c;
      }
      auto cell = std::make_unique<CLogicCell>();
      cell->firstRow = r0;
      cell->firstCol = c0;
      cell->lastRow = r;
      cell->lastCol = c;
      table.cells.push_back(std::move(cell));
      for (int rr = r0; rr <= r; ++rr) {
        for (int cc = c0; cc <= c; ++cc) slot(rr, cc) = 1;
      }
    }
  }
}

std::unique_ptr<nsPDFData::CLogicTable> BuildTableByBorders(CPageArea& area) {
  SnapAreaRules(area);
  return BuildMarkedAreaTable(area);
}

std::unique_ptr<nsPDFData::CLogicTable> BuildMarkedAreaTable(CPageArea& area) {
  std::unique_ptr<nsPDFData::CLogicTable> table = CreateTableGrid(area);
  if (table != nullptr) CreateTableCells(*table, area);
  return table;
}
