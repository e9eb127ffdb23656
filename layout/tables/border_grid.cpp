#include "layout/tables/border_grid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "layout/tables/rule_frames.h"

namespace {

bool IsBorder(const CPageArea& area, const DrawItem* rule) {
  return rule == area.leftRule || rule == area.topRule || rule == area.rightRule || rule == area.bottomRule;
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

void SnapPass(CPageArea& area, RuleList& rules, RuleList& crossing, const Axes& ax, const DrawItem* last) {
  auto it = rules.begin();
  if (it != rules.end()) ++it;  // the top (left) border
  while (it != rules.end()) {
    DrawItem* H = *it;
    if (H == last) break;
    if (IsBorder(area, H)) {
      ++it;
      continue;
    }
    const RectF& h = H->ruleRect;
    const float across = ax.Across(h);
    bool startAttached = false, endAttached = false;
    for (const DrawItem* V : crossing) {
      const RectF& v = V->ruleRect;
      // A crossing rule runs along this rule's "across" axis.
      if (!(ax.Across(v) - 5 < across && across < ax.Across(v) + ax.Thickness(v) + 5)) continue;
      if (std::fabs(ax.Along(v) - ax.Along(h)) <= 5) startAttached = true;
      if (std::fabs(ax.Along(v) - (ax.Along(h) + ax.Length(h))) <= 5) endAttached = true;
      if (startAttached && endAttached) break;
    }
    if (startAttached && endAttached) {
      ++it;
      continue;
    }
    if ((!startAttached && !endAttached) || ax.Length(h) < 12) {
      it = rules.erase(it);
      delete H;
      continue;
    }
    const float X = startAttached ? ax.Along(h) + ax.Length(h) : ax.Along(h);
    const DrawItem* A = nullptr;
    const DrawItem* B = nullptr;
    for (const DrawItem* C : rules) {
      const RectF& c = C->ruleRect;
      if (!ax.horizontal && C == H) continue;
      if (ax.horizontal && A != nullptr && C == H) {
        B = H;
        break;
      }
      const bool covers = ax.Along(c) - 5 < X && X < ax.Along(c) + ax.Length(c) + 5;
      if (!covers) continue;
      if (ax.Across(c) < across + 5) {
        if (A == nullptr || ax.Across(c) <= across - 5) {
          A = C;
        } else {
          B = C;
          break;
        }
      } else {
        B = C;
        break;
      }
    }
    if (A != nullptr && B != nullptr) {
      const float a = ax.Across(A->ruleRect), b = ax.Across(B->ruleRect);
      DrawItem* joint = ax.horizontal ? NewRuleItem(X, a, 1, b - a) : NewRuleItem(a, X, b - a, 1);
      // Where appending and a stable sort would put it: after every rule not beyond it.
      auto less = ax.horizontal ? LessByRuleLeft : LessByRuleTop;
      crossing.insert(std::find_if(crossing.begin(), crossing.end(), [&](const DrawItem* r) { return less(joint, r); }),
                      joint);
    }
    ++it;
  }
}

float Middle(const std::vector<float>& bounds, int k) { return bounds[k - 1] + (bounds[k] - bounds[k - 1]) * 0.5f; }

std::vector<float> Boundaries(const RuleList& rules, bool horizontal) {
  std::vector<float> out;
  float prev = -100;
  for (const DrawItem* rule : rules) {
    const float p = horizontal ? rule->ruleRect.y : rule->ruleRect.x;
    if (std::fabs(prev - p) > 4) out.push_back(p);
    prev = p;
  }
  return out;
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

nsPDFData::CLogicTable* CreateTableGrid(const CPageArea& area) {
  if (area.hRules.empty() || area.vRules.empty()) return nullptr;
  std::vector<float> cols = Boundaries(area.vRules, false);
  std::vector<float> rows = Boundaries(area.hRules, true);
  if (rows.size() < 2 || cols.size() < 2) return nullptr;
  // A grid beyond any real table (a drawing of tens of thousands of rules) gets no table
  // rather than a slot matrix of unbounded size.
  if (static_cast<double>(rows.size() - 1) * static_cast<double>(cols.size() - 1) > kMaxGridSlots) return nullptr;
  for (float v : rows) {
    if (!std::isfinite(v)) return nullptr;
  }
  for (float v : cols) {
    if (!std::isfinite(v)) return nullptr;
  }
  auto table = std::make_unique<nsPDFData::CLogicTable>();
  table->rect = {cols.front(), rows.front(), cols.back() - cols.front(), rows.back() - rows.front()};
  table->rowBounds = std::move(rows);
  table->colBounds = std::move(cols);
  return table.release();
}

namespace {

// Rules between two positions along the axis across them: those at or after `from` are found
// by binary search in the sorted rules, so a cell test does not walk the whole list.
template <typename Separates>
bool NoRuleBetween(const std::vector<const DrawItem*>& rules, bool horizontal, float from, float to,
                   Separates separates) {
  auto at = [horizontal](const DrawItem* r) { return horizontal ? r->ruleRect.y : r->ruleRect.x; };
  auto it = std::partition_point(rules.begin(), rules.end(), [&](const DrawItem* r) { return at(r) < from; });
  bool seen = false;
  for (; it != rules.end() && !(at(*it) > to); ++it) {
    if (separates((*it)->ruleRect)) return false;
    seen = true;
  }
  return seen;
}

bool NoRowRule(const std::vector<const DrawItem*>& hRules, float from, float to, float left, float right) {
  return NoRuleBetween(hRules, true, from, to, [&](const RectF& r) {
    return r.width > 6 && r.x < right - 4 && r.x + r.width > left + 4;
  });
}

bool NoColumnRule(const std::vector<const DrawItem*>& vRules, float top, float bottom, float from, float to) {
  return NoRuleBetween(vRules, false, from, to, [&](const RectF& r) {
    return r.height > 6 && r.y < bottom - 4 && r.y + r.height > top + 4;
  });
}

}  // namespace

bool NoRowRuleBetween(const CPageArea& area, float from, float to, float left, float right) {
  return NoRowRule({area.hRules.begin(), area.hRules.end()}, from, to, left, right);
}

bool NoColumnRuleBetween(const CPageArea& area, float top, float bottom, float from, float to) {
  return NoColumnRule({area.vRules.begin(), area.vRules.end()}, top, bottom, from, to);
}

void CreateTableCells(nsPDFData::CLogicTable& table, CPageArea& area) {
  const int R = static_cast<int>(table.rowBounds.size());
  const int C = static_cast<int>(table.colBounds.size());
  if (R < 2 || C < 2) return;
  area.hRules.sort(LessByRuleTop);
  area.vRules.sort(LessByRuleLeft);
  const std::vector<const DrawItem*> hRules(area.hRules.begin(), area.hRules.end());
  const std::vector<const DrawItem*> vRules(area.vRules.begin(), area.vRules.end());
  const auto& rows = table.rowBounds;
  const auto& cols = table.colBounds;
  std::vector<char> taken(static_cast<std::size_t>(R - 1) * static_cast<std::size_t>(C - 1), 0);
  auto slot = [&](int r, int c) -> char& { return taken[static_cast<std::size_t>(r - 1) * (C - 1) + (c - 1)]; };
  for (int r0 = 1; r0 <= R - 1; ++r0) {
    for (int c0 = 1; c0 <= C - 1; ++c0) {
      if (slot(r0, c0)) continue;
      int r = r0;
      while (r < R - 1 && NoRowRule(hRules, Middle(rows, r), Middle(rows, r + 1), cols[c0 - 1], cols[c0])) ++r;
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

nsPDFData::CLogicTable* BuildTableByBorders(CPageArea& area) {
  SnapAreaRules(area);
  return BuildMarkedAreaTable(area);
}

nsPDFData::CLogicTable* BuildMarkedAreaTable(CPageArea& area) {
  nsPDFData::CLogicTable* table = CreateTableGrid(area);
  if (table != nullptr) CreateTableCells(*table, area);
  return table;
}
