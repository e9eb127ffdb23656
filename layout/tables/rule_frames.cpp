#include "layout/tables/rule_frames.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "layout/flow/flow_geometry.h"
#include "layout/tables/rule_shapes.h"

namespace {

// Slope of a piece in whole degrees (truncated), 0 when either side is 0.
int SlopeDegrees(double rise, double run) {
  if (rise == 0 || run == 0) return 0;
  return static_cast<int>(std::atan(rise / run) * 180.0 / kPi);
}

bool NearWhite(const DrawItem& item) { return item.red > 250 && item.green > 250 && item.blue > 250; }

void DropLongUnattachedRules(RuleList& hRules, RuleList& vRules, float pageWidth, float pageHeight) {
  for (auto it = hRules.begin(); it != hRules.end();) {
    const RectF& r = (*it)->ruleRect;
    if (!(r.width >= 0.8f * pageWidth)) {
      ++it;
      continue;
    }
    bool left = false, right = false;
    for (const DrawItem* v : vRules) {
      const float vx = v->ruleRect.x;
      if (r.x > vx + 5) continue;
      if (vx > r.x + r.width + 5) break;
      if (std::fabs(vx - r.x) < 5) left = true;
      if (std::fabs((vx - r.x) - r.width) < 5) right = true;
      if (left && right) break;
    }
    it = (left || right) ? std::next(it) : hRules.erase(it);
  }
  for (auto it = vRules.begin(); it != vRules.end();) {
    const RectF& r = (*it)->ruleRect;
    if (!(r.height >= 0.8f * pageHeight)) {
      ++it;
      continue;
    }
    bool top = false, bottom = false;
    for (const DrawItem* h : hRules) {
      const RectF& hr = h->ruleRect;
      if (r.y > hr.y + hr.height + 5) continue;
      if (hr.y > r.y + r.height + 5) break;
      if (std::fabs(hr.y - r.y) < 5) top = true;
      if (std::fabs((hr.y - r.y) - r.height) < 5) bottom = true;
      if (top && bottom) break;
    }
    it = (top && bottom) ? std::next(it) : vRules.erase(it);
  }
}

float Across(const DrawItem* r, bool horizontal) { return horizontal ? r->ruleRect.y : r->ruleRect.x; }
float Start(const DrawItem* r, bool horizontal) { return horizontal ? r->ruleRect.x : r->ruleRect.y; }
float Length(const DrawItem* r, bool horizontal) { return horizontal ? r->ruleRect.width : r->ruleRect.height; }
void SetLength(DrawItem* r, bool horizontal, float length) {
  (horizontal ? r->ruleRect.width : r->ruleRect.height) = length;
}

void MergeRuleRun(std::vector<DrawItem*>& run, bool horizontal) {
  std::stable_sort(run.begin(), run.end(),
                   [horizontal](const DrawItem* a, const DrawItem* b) { return Start(a, horizontal) < Start(b, horizontal); });
  DrawItem* current = run.front();
  for (std::size_t i = 1; i < run.size(); ++i) {
    DrawItem* n = run[i];
    const float currentEnd = Start(current, horizontal) + Length(current, horizontal);
    const float nEnd = Start(n, horizontal) + Length(n, horizontal);
    if (currentEnd >= Start(n, horizontal) - 4) {
      SetLength(current, horizontal, std::max(currentEnd, nEnd) - Start(current, horizontal));
      current->absorbed.push_back(n);
      n->isAbsorbed = 1;
    } else {
      current = n;
    }
  }
}

void MergeCollinearRules(RuleList& rules, bool horizontal) {
  std::vector<DrawItem*> run;
  for (auto it = rules.begin(); it != rules.end();) {
    const DrawItem* first = *it;
    const float limit = Across(first, horizontal) + first->lineWidth + 3;
    run.clear();
    while (it != rules.end() && Across(*it, horizontal) <= limit) run.push_back(*it++);
    if (run.size() >= 2) MergeRuleRun(run, horizontal);
  }
  rules.remove_if([horizontal](const DrawItem* r) { return r->isAbsorbed || !(Length(r, horizontal) > 6); });
}

void TakeRule(DrawItem* item, const DrawGroup& group, bool horizontal, RuleList& into) {
  item->isHorizontal = horizontal ? 1 : 0;
  item->isAbsorbed = 0;
  item->absorbed.clear();
  ComputeRuleRect(*item);
  item->mark = group.displayItemNo;
  into.push_back(item);
}

// Working record of frame building: a rectangle and the rules gathered in it.
struct RuleCluster {
  std::vector<DrawItem*> rules;
  RectF rect;
};

bool ComeVerticallyWithin4(const RectF& a, const RectF& b) { return IntersectRect(a, b).height + 4 > 0; }
bool ComeHorizontallyWithin4(const RectF& a, const RectF& b) { return IntersectRect(a, b).width + 4 > 0; }

// Splits an ordered rule sequence into consecutive runs joined by `near`.
template <typename Near>
std::vector<RuleCluster> SplitRuns(const std::vector<DrawItem*>& rules, Near near) {
  std::vector<RuleCluster> runs;
  for (DrawItem* rule : rules) {
    if (runs.empty() || !near(runs.back().rect, rule->ruleRect)) {
      runs.push_back({{rule}, rule->ruleRect});
    } else {
      runs.back().rules.push_back(rule);
      runs.back().rect = UnionRect(runs.back().rect, rule->ruleRect);
    }
  }
  return runs;
}

// Takes out small closed boxes drawn inside a frame (four inner rules around a little square).
void RemoveSmallBoxes(CPageArea& area, std::vector<DrawItem*>& doomed) {
  std::vector<DrawItem*> verticals;
  for (DrawItem* q : area.vRules) {
    if (q != area.leftRule && q != area.rightRule) verticals.push_back(q);
  }
  std::vector<bool> gone(verticals.size(), false);
  for (auto it = area.hRules.begin(); it != area.hRules.end();) {
    DrawItem* L = *it;
    if (L == area.topRule || L == area.bottomRule) {
      ++it;
      continue;
    }
    const RectF& l = L->ruleRect;
    int v1 = -1, v2 = -1;
    auto first = std::lower_bound(verticals.begin(), verticals.end(), l.x - 5,
                                  [](const DrawItem* q, float x) { return q->ruleRect.x < x; });
    for (auto qi = first; qi != verticals.end(); ++qi) {
      const RectF& q = (*qi)->ruleRect;
      if (l.x > q.x + 5) continue;
      if (q.x + q.width > l.x + l.width + 5) break;
      if (gone[qi - verticals.begin()]) continue;
      if (std::fabs(q.x - l.x) < 5 && std::fabs(q.y - l.y) < 5) v1 = static_cast<int>(qi - verticals.begin());
      if (std::fabs(RightOf(q) - RightOf(l)) < 5 && std::fabs(q.y - l.y) < 5) v2 = static_cast<int>(qi - verticals.begin());
      if (v1 >= 0 && v2 >= 0) break;
    }
    if (v1 < 0 || v2 < 0 || std::fabs(BottomOf(verticals[v1]->ruleRect) - BottomOf(verticals[v2]->ruleRect)) > 5) {
      ++it;
      continue;
    }
    const float b1 = BottomOf(verticals[v1]->ruleRect), b2 = BottomOf(verticals[v2]->ruleRect);
    auto u = std::next(it);
    for (; u != area.hRules.end(); ++u) {
      const float uy = (*u)->ruleRect.y;
      if (std::fabs(uy - b1) < 5) break;
      if (uy - b1 > 5 || uy - b2 > 5) {
        u = area.hRules.end();
        break;
      }
    }
    if (u == area.hRules.end() || *u == area.bottomRule) {
      ++it;
      continue;
    }
    const bool uFollows = u == std::next(it);
    doomed.push_back(*u);
    doomed.push_back(L);
    doomed.push_back(verticals[v1]);
    doomed.push_back(verticals[v2]);
    gone[v1] = gone[v2] = true;
    area.vRules.remove(verticals[v1]);
    area.vRules.remove(verticals[v2]);
    auto next = area.hRules.erase(it);
    if (uFollows) {
      next = area.hRules.erase(u);
    } else {
      area.hRules.erase(u);
    }
    it = next;
  }
}

// The groups holding a curve piece, looked for once per page.
std::vector<const DrawGroup*> CurveGroups(const std::vector<DrawGroup*>& groups) {
  std::vector<const DrawGroup*> curves;
  for (const DrawGroup* g : groups) {
    for (const auto& item : g->items) {
      if (item->isCurve) {
        curves.push_back(g);
        break;
      }
    }
  }
  return curves;
}

bool CurveGroupWithin(const std::vector<const DrawGroup*>& curves, const RectF& r) {
  for (const DrawGroup* g : curves) {
    const RectF& b = g->bounds;
    if (b.x >= r.x - 6 && b.y >= r.y - 6 && RightOf(b) <= RightOf(r) + 6 && BottomOf(b) <= BottomOf(r) + 6) return true;
  }
  return false;
}

CPageArea* MakeFrame(RuleCluster& cluster, const std::vector<const DrawGroup*>& curves) {
  std::vector<DrawItem*> hs, vs;
  for (DrawItem* r : cluster.rules) (r->isHorizontal ? hs : vs).push_back(r);
  const RectF c = cluster.rect;
  if (hs.empty() || vs.empty() || cluster.rules.size() < 3 || c.width < 20 || c.height < 20) return nullptr;
  if (CurveGroupWithin(curves, c)) return nullptr;

  auto area = std::make_unique<CPageArea>();
  area->rect = c;
  std::stable_sort(hs.begin(), hs.end(), LessByRuleTop);
  std::stable_sort(vs.begin(), vs.end(), LessByRuleLeft);
  area->vRules.push_back(area->leftRule = NewRuleItem(c.x, c.y, 1, c.height));
  area->vRules.push_back(area->rightRule = NewRuleItem(c.x + c.width, c.y, 1, c.height));
  for (const DrawItem* v : vs) {
    const RectF& r = v->ruleRect;
    if (std::fabs(r.x - c.x) < 4 || std::fabs(r.x + r.width - (c.x + c.width)) < 4) continue;
    area->vRules.push_back(NewRuleItem(r.x, r.y, r.width, r.height));
  }
  area->hRules.push_back(area->topRule = NewRuleItem(c.x, c.y, c.width, 1));
  area->hRules.push_back(area->bottomRule = NewRuleItem(c.x, c.y + c.height, c.width, 1));
  for (const DrawItem* h : hs) {
    const RectF& r = h->ruleRect;
    if (std::fabs(r.y - c.y) < 4 || std::fabs(r.y + r.height - (c.y + c.height)) < 4) continue;
    area->hRules.push_back(NewRuleItem(r.x, r.y, r.width, r.height));
  }
  area->hRules.sort(LessByRuleTop);
  area->vRules.sort(LessByRuleLeft);

  std::vector<DrawItem*> doomed;
  RemoveSmallBoxes(*area, doomed);
  for (DrawItem* rule : doomed) delete rule;

  const float hCount = static_cast<float>(area->hRules.size());
  const float vCount = static_cast<float>(area->vRules.size());
  if (!(c.height / hCount >= 7) || !(c.width / vCount >= 10)) return nullptr;
  return area.release();
}

}  // namespace

DrawItem* NewRuleItem(float x, float y, float w, float h) {
  auto* item = new DrawItem;
  item->bounds = {x, y, w, h};
  item->ruleRect = {x, y, w, h};
  item->isHorizontal = w > 2 ? 1 : 0;
  item->isStroked = 0;
  item->isCurve = 0;
  item->alpha = 0.0;
  item->lineWidth = 0;
  item->red = item->green = item->blue = 0;
  item->dash = kDashSolid;
  item->mark = 0;
  return item;
}

void ComputeRuleRect(DrawItem& item) {
  const DrawPoints& p = item.points;
  item.ruleRect = {std::min(p.x0, p.x1), std::min(p.y0, p.y1), std::fabs(p.x0 - p.x1) + item.lineWidth,
                   std::fabs(p.y0 - p.y1) + item.lineWidth};
}

bool LessByRuleTop(const DrawItem* a, const DrawItem* b) { return a->ruleRect.y < b->ruleRect.y; }
bool LessByRuleLeft(const DrawItem* a, const DrawItem* b) { return a->ruleRect.x < b->ruleRect.x; }

bool SplitPageRules(const std::vector<DrawGroup*>& groups, RuleList& hRules, RuleList& vRules, float pageWidth,
                    float pageHeight) {
  if (groups.empty()) return false;
  for (const DrawGroup* group : groups) {
    if (group->filled || group->usedForDecoration) continue;
    if (IsRectOutline(*group) && group->bounds.width < 20 && group->bounds.height < 20) continue;
    for (const auto& owned : group->items) {
      DrawItem* item = owned.get();
      if (item->isCurve || NearWhite(*item)) continue;
      const double dy = std::fabs(static_cast<double>(item->points.y0) - item->points.y1);
      const double dx = std::fabs(static_cast<double>(item->points.x0) - item->points.x1);
      if (dy <= 3 && dx > dy) {
        if (SlopeDegrees(dy, dx) > 5) continue;
        TakeRule(item, *group, true, hRules);
      } else if (dx <= 3) {
        if (SlopeDegrees(dx, dy) > 5) continue;
        TakeRule(item, *group, false, vRules);
      }
    }
  }
  hRules.sort(LessByRuleTop);
  vRules.sort(LessByRuleLeft);
  DropLongUnattachedRules(hRules, vRules, pageWidth, pageHeight);
  MergeCollinearRules(hRules, true);
  MergeCollinearRules(vRules, false);
  hRules.sort(LessByRuleTop);
  vRules.sort(LessByRuleLeft);
  return true;
}

void BuildTableFrames(std::vector<CPageArea*>& frames, const RuleList& hRules, const RuleList& vRules,
                      const std::vector<DrawGroup*>& groups) {
  std::vector<DrawItem*> all(hRules.begin(), hRules.end());
  all.insert(all.end(), vRules.begin(), vRules.end());
  std::stable_sort(all.begin(), all.end(), LessByRuleTop);
  const std::vector<const DrawGroup*> curves = CurveGroups(groups);

  for (RuleCluster& band : SplitRuns(all, ComeVerticallyWithin4)) {
    std::stable_sort(band.rules.begin(), band.rules.end(), LessByRuleLeft);
    for (RuleCluster& group : SplitRuns(band.rules, ComeHorizontallyWithin4)) {
      std::stable_sort(group.rules.begin(), group.rules.end(), LessByRuleTop);
      for (RuleCluster& cluster : SplitRuns(group.rules, ComeVerticallyWithin4)) {
        if (CPageArea* frame = MakeFrame(cluster, curves)) frames.push_back(frame);
      }
    }
  }
}

bool FrameHoldsCurveGroup(const std::vector<DrawGroup*>& groups, const RectF& rect) {
  return CurveGroupWithin(CurveGroups(groups), rect);
}

void CollectBlocksInRect(BlockList& copies, const nsPDFData::CTextPage* page, const RectF& rect) {
  for (const nsPDFData::CTextBase* object : page->blocks) {
    const nsPDFData::CTextLine* block = nsPDFData::AsLine(object);
    if (block == nullptr) continue;
    const RectF i = IntersectRect(block->rect, rect);
    if (i.width > 0.5f * block->rect.width && i.height > 0.5f * block->rect.height) {
      auto copy = std::make_unique<nsPDFData::CTextLineCopy>(*block);
      copies.push_back(copy.get());
      copy.release();
    }
  }
}

void AttachPageRules(CPageArea& area, const RuleList& hRules, const RuleList& vRules) {
  for (DrawItem* r : hRules) {
    if (ComeVerticallyWithin4(r->ruleRect, area.rect)) area.attachedHRules.push_back(r);
  }
  for (DrawItem* r : vRules) {
    if (ComeHorizontallyWithin4(r->ruleRect, area.rect)) area.attachedVRules.push_back(r);
  }
}

void MarkRuleUse(DrawItem& rule, const CPageArea& area) {
  for (DrawItem* piece : rule.absorbed) {
    if (piece != &rule) MarkRuleUse(*piece, area);
  }
  const bool horizontal = rule.isHorizontal != 0;
  const float s = horizontal ? rule.bounds.x : rule.bounds.y;
  const float e = s + (horizontal ? rule.bounds.width : rule.bounds.height);
  const float a0 = horizontal ? area.rect.x : area.rect.y;
  const float a1 = a0 + (horizontal ? area.rect.width : area.rect.height);
  if (s > a0 - 4) {
    if (e < a1 + 4) {
      rule.whollyUsed = 1;
    } else if (s < a1) {
      AddUsedInterval(rule, s, a1);
    }
  } else if (e < a1 + 4) {
    if (a0 < e) AddUsedInterval(rule, a0, e);
  } else {
    AddUsedInterval(rule, a0, a1);
  }
}

void AddUsedInterval(DrawItem& rule, float from, float to) {
  auto& list = rule.usedIntervals;
  auto it = list.begin();
  while (it != list.end() && !(from <= it->to + 4)) ++it;
  if (it == list.end()) {
    list.push_back({from, to});
    return;
  }
  if (to + 4 < it->from) {
    list.insert(it, {from, to});
    return;
  }
  it->from = std::min(it->from, from);
  it->to = std::max(it->to, to);
  for (auto next = std::next(it); next != list.end() && next->from - it->to < 4;) {
    it->to = std::max(it->to, next->to);
    next = list.erase(next);
  }
}

bool IsAtAreaTopOrBottom(const CPageArea& area, float y) {
  return std::fabs(y - area.rect.y) < 4 || std::fabs(y - (area.rect.y + area.rect.height)) < 4;
}

bool IsAtAreaLeftOrRight(const CPageArea& area, float x) {
  return std::fabs(x - area.rect.x) < 4 || std::fabs(x - (area.rect.x + area.rect.width)) < 4;
}

void AreaRulesFromPage(CPageArea& area, const RuleList& hRules, const RuleList& vRules) {
  const float x = area.rect.x, y = area.rect.y, w = area.rect.width, h = area.rect.height;
  const float ar = x + w, ab = y + h;
  area.vRules.push_back(area.leftRule = NewRuleItem(x, y, 1, h));
  area.hRules.push_back(area.topRule = NewRuleItem(x, y, w, 1));
  for (const DrawItem* rule : hRules) {
    const RectF& R = rule->ruleRect;
    if (R.x >= x - 3 && R.y >= y - 3 && R.x + R.width <= ar + 3 && R.y + R.height <= ab + 3) {
      if (std::fabs(R.y - y) < 4 || std::fabs(R.y - ab) < 4) continue;
      area.hRules.push_back(NewRuleItem(R.x, R.y, R.width, R.height));
    } else if (y - 4 < R.y && R.y + R.height < ab + 4 && !IsAtAreaTopOrBottom(area, R.y)) {
      if (x > R.x && R.x + R.width > x) {
        area.hRules.push_back(NewRuleItem(x, R.y, std::min(R.x + R.width - x, w), 1));
      } else if (R.x < ar && ar < R.x + R.width) {
        area.hRules.push_back(NewRuleItem(R.x, R.y, ar - R.x, 1));
      }
    }
  }
  for (const DrawItem* rule : vRules) {
    const RectF& R = rule->ruleRect;
    if (R.x >= x - 3 && R.y >= y - 3 && R.x + R.width <= ar + 3 && R.y + R.height <= ab + 3) {
      if (std::fabs(R.x - x) < 4 || std::fabs(R.x - ar) < 4) continue;
      area.vRules.push_back(NewRuleItem(R.x, R.y, R.width, R.height));
    } else if (x - 4 < R.x && R.x + R.width < ar + 4 && !IsAtAreaLeftOrRight(area, R.x)) {
      if (y > R.y && R.y + R.height > y) {
        area.vRules.push_back(NewRuleItem(R.x, y, 1, std::min(R.y + R.height - y, h)));
      } else if (R.y < ab && ab < R.y + R.height) {
        area.vRules.push_back(NewRuleItem(R.x, R.y, 1, ab - R.y));
      }
    }
  }
  area.hRules.push_back(area.bottomRule = NewRuleItem(x, ab, w, 1));
  area.vRules.push_back(area.rightRule = NewRuleItem(ar, y, 1, h));
}
