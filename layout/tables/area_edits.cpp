// Grid edits of one table area. A table area's grid is derived from its rule lists, so every edit
// here works on the rules alone: adding a rule adds a boundary, taking out or moving the rules
// near a boundary removes or moves it, merging cuts the rule pieces inside a cell range, and
// splitting lays rules (or stretches neighbouring ones) over the range's inner boundaries. The
// selection is widened until no merged cell crosses its edge, so a range is always whole cells.
#include "layout/tables/area_edits.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "layout/tables/border_grid.h"
#include "layout/tables/rule_frames.h"

namespace {

// One axis of the grid: rows work on horizontal rules and y, columns on vertical rules and x.
struct Axis {
  bool rows;
  float Across(const DrawItem* r) const { return rows ? r->ruleRect.y : r->ruleRect.x; }
  float Start(const DrawItem* r) const { return rows ? r->ruleRect.x : r->ruleRect.y; }
  float End(const DrawItem* r) const { return rows ? RightOf(r->ruleRect) : BottomOf(r->ruleRect); }
  void SetAcross(DrawItem* r, float v) const {
    (rows ? r->ruleRect.y : r->ruleRect.x) = v;
    (rows ? r->bounds.y : r->bounds.x) = v;
  }
  // Places the rule from `start` to `end` along the axis.
  void SetSpan(DrawItem* r, float start, float end) const {
    if (rows) {
      r->ruleRect.x = r->bounds.x = start;
      r->ruleRect.width = r->bounds.width = end - start;
    } else {
      r->ruleRect.y = r->bounds.y = start;
      r->ruleRect.height = r->bounds.height = end - start;
    }
  }
  AreaRuleList& Rules(CPageArea& a) const { return rows ? a.hRules : a.vRules; }
  const std::vector<float>& Bounds(const nsPDFData::CLogicTable& t) const {
    return rows ? t.rowBounds : t.colBounds;
  }
  void Sort(CPageArea& a) const {
    if (rows)
      a.hRules.sort(LessByRuleTop);
    else
      a.vRules.sort(LessByRuleLeft);
  }
};

int FindLine(const CPageArea& area, const Axis& axis, float along, float across) {
  const nsPDFData::CLogicTable* table = area.table.get();
  if (table == nullptr) return -1;
  const RectF& r = table->rect;
  const float from = axis.rows ? r.x : r.y;
  const float to = axis.rows ? RightOf(r) : BottomOf(r);
  if (along < from || along > to) return -1;
  const std::vector<float>& bounds = axis.Bounds(*table);
  if (bounds.size() < 3) return -1;
  for (std::size_t i = 1; i + 1 < bounds.size(); ++i)
    if (std::fabs(bounds[i] - across) < kAreaEditTolerance) return static_cast<int>(i);
  return -1;
}

void RemoveLine(CPageArea& area, const Axis& axis, int index) {
  if (area.table == nullptr) return;
  const std::vector<float>& bounds = axis.Bounds(*area.table);
  if (index < 1 || static_cast<std::size_t>(index) + 2 > bounds.size()) return;
  const float b = bounds[index];
  axis.Sort(area);
  AreaRuleList& rules = axis.Rules(area);
  for (auto it = rules.begin(); it != rules.end();) {
    const float at = axis.Across(it->get());
    if (b < at - kAreaEditTolerance) break;
    if (std::fabs(at - b) < kAreaEditTolerance) {
      it = area.EraseRule(rules, it);
    } else {
      ++it;
    }
  }
}

void MoveLine(CPageArea& area, const Axis& axis, int index, float to) {
  if (area.table == nullptr || !std::isfinite(to)) return;
  const std::vector<float>& bounds = axis.Bounds(*area.table);
  if (index < 0 || static_cast<std::size_t>(index) >= bounds.size()) return;
  const float b = bounds[index];
  axis.Sort(area);
  for (const std::unique_ptr<DrawItem>& rule : axis.Rules(area)) {
    const float at = axis.Across(rule.get());
    if (b < at - kAreaEditTolerance) break;
    if (std::fabs(at - b) < kAreaEditTolerance) axis.SetAcross(rule.get(), to);
  }
  axis.Sort(area);
}

// The selected range's edges in page points; false when the range does not fit the table.
struct RangeEdges {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};
bool SelectionEdges(const CPageArea& area, const AreaCellSelection& s, RangeEdges& e) {
  const nsPDFData::CLogicTable* t = area.table.get();
  if (t == nullptr || !s.IsComplete() || s.firstRow < 1 || s.firstCol < 1) return false;
  const auto rows = static_cast<int>(t->rowBounds.size());
  const auto cols = static_cast<int>(t->colBounds.size());
  if (s.lastRow >= rows || s.lastCol >= cols || s.firstRow > s.lastRow || s.firstCol > s.lastCol)
    return false;
  e = {t->colBounds[s.firstCol - 1], t->rowBounds[s.firstRow - 1], t->colBounds[s.lastCol],
       t->rowBounds[s.lastRow]};
  return true;
}

// Cuts the pieces of the axis's rules that lie strictly inside the range (`from`..`to` across
// the rules, `start`..`end` along them).
void CutRulesInside(CPageArea& area, const Axis& axis, float from, float to, float start,
                    float end) {
  axis.Sort(area);
  AreaRuleList& rules = axis.Rules(area);
  constexpr float tol = kAreaEditTolerance;
  for (auto it = rules.begin(); it != rules.end();) {
    DrawItem* rule = it->get();
    const float at = axis.Across(rule);
    if (at < from + tol) {
      ++it;
      continue;
    }
    if (at > to - tol) break;
    const float ruleStart = axis.Start(rule);
    const float ruleEnd = axis.End(rule);
    if (ruleEnd < start + tol || ruleStart > end - tol) {
      ++it;
    } else if (ruleStart < start - tol && ruleEnd > end + tol) {
      const RectF& r = rule->ruleRect;
      std::unique_ptr<DrawItem> before = axis.rows ? NewRuleItem(r.x, r.y, start - r.x, r.height)
                                                   : NewRuleItem(r.x, r.y, r.width, start - r.y);
      rules.insert(it, std::move(before));
      axis.SetSpan(rule, end, ruleEnd);
      ++it;
    } else if (ruleStart < start - tol) {
      axis.SetSpan(rule, ruleStart, start);
      ++it;
    } else if (ruleEnd > end + tol) {
      axis.SetSpan(rule, end, ruleEnd);
      ++it;
    } else {
      it = area.EraseRule(rules, it);
    }
  }
}

// Closes inner boundary `b` between `start` and `end`: joins the rules that reach it from both
// sides, stretches one that reaches it from one side, or lays a new rule over it.
void CloseBoundary(CPageArea& area, const Axis& axis, float b, float start, float end) {
  constexpr float tol = kAreaEditTolerance;
  axis.Sort(area);
  AreaRuleList& rules = axis.Rules(area);
  AreaRuleList::iterator startAt = rules.end();
  DrawItem* fromStart = nullptr;
  DrawItem* fromEnd = nullptr;
  for (auto it = rules.begin(); it != rules.end(); ++it) {
    DrawItem* rule = it->get();
    const float at = axis.Across(rule);
    if (at < b - tol) continue;
    if (at > b + tol) break;
    if (std::fabs(axis.End(rule) - start) < tol) {
      fromStart = rule;
      startAt = it;
    }
    if (std::fabs(axis.Start(rule) - end) < tol) fromEnd = rule;
    if (fromStart != nullptr && fromEnd != nullptr) break;
  }
  if (fromStart != nullptr && fromEnd != nullptr && fromStart != fromEnd) {
    axis.SetSpan(fromEnd, axis.Start(fromStart), axis.End(fromEnd));
    area.EraseRule(rules, startAt);
  } else if (fromStart != nullptr) {
    axis.SetSpan(fromStart, axis.Start(fromStart), end);
  } else if (fromEnd != nullptr) {
    axis.SetSpan(fromEnd, start, axis.End(fromEnd));
  } else {
    std::unique_ptr<DrawItem> rule =
        axis.rows ? NewRuleItem(start, b, end - start, 1) : NewRuleItem(b, start, 1, end - start);
    rules.push_back(std::move(rule));
  }
  axis.Sort(area);
}

CLogicCell* CellAtSlot(const nsPDFData::CLogicTable& table, int r, int c) {
  for (const auto& cell : table.cells)
    if (cell->firstRow <= r && r <= cell->lastRow && cell->firstCol <= c && c <= cell->lastCol)
      return cell.get();
  return nullptr;
}

// One widening pass over the range as it was on entry; the cells found are collected once each.
void WidenCellSelection(const nsPDFData::CLogicTable& table, GridSlot& first, GridSlot& last,
                        std::vector<CLogicCell*>& cells) {
  const GridSlot from = first;
  const GridSlot to = last;
  for (int r = from.row; r <= to.row; ++r) {
    for (int c = from.col; c <= to.col; ++c) {
      CLogicCell* cell = CellAtSlot(table, r, c);
      if (cell == nullptr) continue;
      first.row = std::min(first.row, cell->firstRow);
      first.col = std::min(first.col, cell->firstCol);
      last.row = std::max(last.row, cell->lastRow);
      last.col = std::max(last.col, cell->lastCol);
      if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    }
  }
}

}  // namespace

void AreaCellSelection::Clear() {
  firstRow = firstCol = lastRow = lastCol = -1;
  area = nullptr;
  cells.clear();
}

bool AreaCellSelection::HasSpannedCell() const {
  return std::any_of(cells.begin(), cells.end(), [](const CLogicCell* c) {
    return c->lastRow > c->firstRow || c->lastCol > c->firstCol;
  });
}

void AddAreaRuleLine(CPageArea& area, float x, float y, float w, float h) {
  std::unique_ptr<DrawItem> rule = NewRuleItem(x, y, w, h);
  const Axis axis{rule->isHorizontal != 0};
  axis.Rules(area).push_back(std::move(rule));
  axis.Sort(area);
}

void AddAreaRuleLines(CPageArea& area, const std::vector<RectF>& rules) {
  bool added[2] = {false, false};
  for (const RectF& r : rules) {
    std::unique_ptr<DrawItem> rule = NewRuleItem(r.x, r.y, r.width, r.height);
    const bool rows = rule->isHorizontal != 0;
    Axis{rows}.Rules(area).push_back(std::move(rule));
    added[rows ? 1 : 0] = true;
  }
  // One stable sort per list orders the rules exactly as adding them one by one would.
  for (const bool rows : {false, true})
    if (added[rows ? 1 : 0]) Axis{rows}.Sort(area);
}

int FindAreaRowLine(const CPageArea& area, float x, float y) {
  return FindLine(area, Axis{true}, x, y);
}

int FindAreaColumnLine(const CPageArea& area, float x, float y) {
  return FindLine(area, Axis{false}, y, x);
}

void RemoveAreaRowLine(CPageArea& area, int index) { RemoveLine(area, Axis{true}, index); }
void RemoveAreaColumnLine(CPageArea& area, int index) { RemoveLine(area, Axis{false}, index); }
void MoveAreaRowLine(CPageArea& area, int index, float y) { MoveLine(area, Axis{true}, index, y); }
void MoveAreaColumnLine(CPageArea& area, int index, float x) {
  MoveLine(area, Axis{false}, index, x);
}

GridSlot GridSlotAt(const nsPDFData::CLogicTable& table, float x, float y) {
  auto slot = [](const std::vector<float>& bounds, float v) {
    for (std::size_t i = 1; i < bounds.size(); ++i)
      if (bounds[i] >= v) return static_cast<int>(i);
    return -1;
  };
  const int row = slot(table.rowBounds, y);
  const int col = slot(table.colBounds, x);
  if (row < 0 || col < 0) return {};
  return {row, col};
}

void SelectAreaCells(CPageArea& area, AreaCellSelection& selection) {
  if (area.table == nullptr) return;
  const nsPDFData::CLogicTable& table = *area.table;
  selection.cells.clear();
  const float left = std::min(selection.startX, selection.endX);
  const float top = std::min(selection.startY, selection.endY);
  const float right = std::max(selection.startX, selection.endX);
  const float bottom = std::max(selection.startY, selection.endY);
  GridSlot first = GridSlotAt(table, left, top);
  GridSlot last = GridSlotAt(table, right, bottom);
  selection.firstRow = first.row;
  selection.firstCol = first.col;
  selection.lastRow = last.row;
  selection.lastCol = last.col;
  if (!selection.IsComplete()) return;
  // Each pass only grows the range inside the grid, so this ends.
  for (;;) {
    GridSlot widenedFirst = first;
    GridSlot widenedLast = last;
    WidenCellSelection(table, widenedFirst, widenedLast, selection.cells);
    if (widenedFirst.row == first.row && widenedFirst.col == first.col &&
        widenedLast.row == last.row && widenedLast.col == last.col)
      break;
    first = widenedFirst;
    last = widenedLast;
  }
  selection.firstRow = first.row;
  selection.firstCol = first.col;
  selection.lastRow = last.row;
  selection.lastCol = last.col;
}

void MergeAreaCells(CPageArea& area, const AreaCellSelection& selection) {
  RangeEdges e;
  if (!SelectionEdges(area, selection, e)) return;
  if (selection.lastRow > selection.firstRow)
    CutRulesInside(area, Axis{true}, e.top, e.bottom, e.left, e.right);
  if (selection.lastCol > selection.firstCol)
    CutRulesInside(area, Axis{false}, e.left, e.right, e.top, e.bottom);
}

void SplitAreaCells(CPageArea& area, const AreaCellSelection& selection) {
  RangeEdges e;
  if (!SelectionEdges(area, selection, e)) return;
  // Copies: closing boundaries changes no boundary of the current table, but keep them apart.
  const std::vector<float> rows = area.table->rowBounds;
  const std::vector<float> cols = area.table->colBounds;
  for (int i = selection.firstRow; i < selection.lastRow; ++i)
    CloseBoundary(area, Axis{true}, rows[i], e.left, e.right);
  for (int i = selection.firstCol; i < selection.lastCol; ++i)
    CloseBoundary(area, Axis{false}, cols[i], e.top, e.bottom);
}

void RebuildAreaTable(CPageArea& area) {
  area.table.reset();
  area.table = BuildMarkedAreaTable(area);
}
