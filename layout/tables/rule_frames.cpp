// Table rules and frames from a page's drawings. Straight, nearly level or upright pieces become
// horizontal and vertical rules; pieces on one line with small gaps merge into one rule, and a
// rule across most of the page that meets nothing is a page border, not table structure. Rules
// that touch are then gathered, band by band and column by column, into clusters; a cluster with
// rules both ways, big enough and with rows and columns of a plausible size, becomes a frame with
// its own copies of the rules and four synthesized borders. A box around rules that it never
// meets (a page's border drawn around a table) encloses them: the frames are those of the rules
// inside. Small closed boxes inside a frame are check boxes, not cells, and leave it.
#include "layout/tables/rule_frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "layout/tables/rule_axis.h"
#include "layout/tables/rule_shapes.h"
#include "model/geometry.h"

namespace {

// A piece this many whole degrees off level (or upright) or more is slanted, not a rule.
constexpr int kMaxRuleSlopeDegrees = 5;
// A piece whose ends differ by at most this across its direction can be a rule.
constexpr double kMaxRuleRise = 3;
// Every channel above this: a near-white line on white paper, invisible as a rule.
constexpr double kNearWhiteChannel = 250;
// A rule at least this share of the page's width (height) is a page border unless it meets others.
constexpr float kPageLongRuleRatio = 0.8f;
// Collinear pieces whose positions across differ by at most their width plus this lie on one line.
constexpr float kCollinearAcross = 3;
// Collinear pieces with a gap under this are one rule broken by the drawing program.
constexpr float kCollinearGap = 4;
// A synthesized rule wider than this runs across; upright ones are made 1 wide.
constexpr float kMaxUprightRuleWidth = 2;
// Rules no longer than this are ticks or dots, not table structure.
constexpr float kMinRuleLength = 6;
// Rules and areas this close count as touching.
constexpr float kTouchDistance = 4;
// A curved drawing reaching this far out of a frame still lies inside it (a rounded or chart box).
constexpr float kCurveSlack = 6;
// A frame needs at least this many rules.
constexpr std::size_t kMinFrameRules = 3;
// Boxes and frames smaller than this either way are check boxes or marks, not tables.
constexpr float kMinFrameSize = 20;
// Rows (columns) averaging less than this are hatching or a pattern, not a table.
constexpr float kMinRowPitch = 7;
constexpr float kMinColumnPitch = 10;
// A page rule reaching into a marked area by up to this still lies inside it.
constexpr float kInsideSlack = 3;
// A block lies mostly in a rectangle when over this share of its width and height is inside.
constexpr float kMostlyInsideShare = 0.5f;
// Used stretches of one rule closer than this are one stretch.
constexpr float kUsedIntervalJoin = 4;

// Slope of a piece in whole degrees (truncated), 0 when either side is 0.
int SlopeDegrees(double rise, double run) {
  if (rise == 0 || run == 0) return 0;
  return static_cast<int>(std::atan(rise / run) * 180.0 / kPi);
}

bool NearWhite(const DrawItem& item) {
  return item.red > kNearWhiteChannel && item.green > kNearWhiteChannel &&
         item.blue > kNearWhiteChannel;
}

// Whether a vertical rule at x meets the left (right) end of the horizontal rule r.
bool MeetsLeftEnd(const RectF& r, float x) { return std::fabs(x - r.x) < kRuleEndSnap; }
bool MeetsRightEnd(const RectF& r, float x) {
  return std::fabs((x - r.x) - r.width) < kRuleEndSnap;
}
// Whether a horizontal rule at y meets the top (bottom) end of the vertical rule r.
bool MeetsTopEnd(const RectF& r, float y) { return std::fabs(y - r.y) < kRuleEndSnap; }
bool MeetsBottomEnd(const RectF& r, float y) {
  return std::fabs((y - r.y) - r.height) < kRuleEndSnap;
}

void DropLongUnattachedRules(RuleList& hRules, RuleList& vRules, float pageWidth,
                             float pageHeight) {
  for (auto it = hRules.begin(); it != hRules.end();) {
    const RectF& r = (*it)->ruleRect;
    if (!(r.width >= kPageLongRuleRatio * pageWidth)) {
      ++it;
      continue;
    }
    bool left = false, right = false;
    for (const DrawItem* v : vRules) {
      const float vx = v->ruleRect.x;
      if (r.x > vx + kRuleEndSnap) continue;
      if (vx > RightOf(r) + kRuleEndSnap) break;
      if (MeetsLeftEnd(r, vx)) left = true;
      if (MeetsRightEnd(r, vx)) right = true;
      if (left && right) break;
    }
    it = (left || right) ? std::next(it) : hRules.erase(it);
  }
  for (auto it = vRules.begin(); it != vRules.end();) {
    const RectF& r = (*it)->ruleRect;
    if (!(r.height >= kPageLongRuleRatio * pageHeight)) {
      ++it;
      continue;
    }
    bool top = false, bottom = false;
    for (const DrawItem* h : hRules) {
      const RectF& hr = h->ruleRect;
      if (r.y > BottomOf(hr) + kRuleEndSnap) continue;
      if (hr.y > BottomOf(r) + kRuleEndSnap) break;
      if (MeetsTopEnd(r, hr.y)) top = true;
      if (MeetsBottomEnd(r, hr.y)) bottom = true;
      if (top && bottom) break;
    }
    it = (top && bottom) ? std::next(it) : vRules.erase(it);
  }
}

float Across(const DrawItem* r, bool horizontal) {
  return horizontal ? r->ruleRect.y : r->ruleRect.x;
}
float Start(const DrawItem* r, bool horizontal) {
  return horizontal ? r->ruleRect.x : r->ruleRect.y;
}
float Length(const DrawItem* r, bool horizontal) {
  return horizontal ? r->ruleRect.width : r->ruleRect.height;
}
void SetLength(DrawItem* r, bool horizontal, float length) {
  (horizontal ? r->ruleRect.width : r->ruleRect.height) = length;
}

void MergeRuleRun(std::vector<DrawItem*>& run, bool horizontal) {
  std::stable_sort(run.begin(), run.end(), [horizontal](const DrawItem* a, const DrawItem* b) {
    return Start(a, horizontal) < Start(b, horizontal);
  });
  DrawItem* current = run.front();
  for (std::size_t i = 1; i < run.size(); ++i) {
    DrawItem* n = run[i];
    const float currentEnd = Start(current, horizontal) + Length(current, horizontal);
    const float nEnd = Start(n, horizontal) + Length(n, horizontal);
    if (currentEnd >= Start(n, horizontal) - kCollinearGap) {
      SetLength(current, horizontal, std::max(currentEnd, nEnd) - Start(current, horizontal));
      current->absorbed.push_back(n);
      n->isAbsorbed = 1;
    } else {
      current = n;
    }
  }
}

void MergeCollinearRules(RuleList& rules, RuleAxis axis) {
  const bool horizontal = axis == RuleAxis::kHorizontal;
  std::vector<DrawItem*> run;
  for (auto it = rules.begin(); it != rules.end();) {
    const DrawItem* first = *it;
    const float limit = Across(first, horizontal) + first->lineWidth + kCollinearAcross;
    run.clear();
    while (it != rules.end() && Across(*it, horizontal) <= limit) run.push_back(*it++);
    if (run.size() >= 2) MergeRuleRun(run, horizontal);
  }
  std::erase_if(rules, [horizontal](const DrawItem* r) {
    return r->isAbsorbed || !(Length(r, horizontal) > kMinRuleLength);
  });
}

void TakeRule(DrawItem* item, const DrawGroup& group, RuleAxis axis, RuleList& into) {
  item->isHorizontal = axis == RuleAxis::kHorizontal ? 1 : 0;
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

bool ComeVerticallyNear(const RectF& a, const RectF& b) {
  return OverlapHeight(a, b) + kTouchDistance > 0;
}
bool ComeHorizontallyNear(const RectF& a, const RectF& b) {
  return OverlapWidth(a, b) + kTouchDistance > 0;
}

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

// The inner verticals (positions in `verticals`) that hang from the two ends of a box's top
// rule `l` and end level with each other; -1 each when there are none.
struct BoxSides {
  int left = -1;
  int right = -1;
};

BoxSides FindBoxSides(const std::vector<DrawItem*>& verticals, const std::vector<bool>& gone,
                      const RectF& l) {
  BoxSides sides;
  auto first = std::lower_bound(verticals.begin(), verticals.end(), l.x - kRuleEndSnap,
                                [](const DrawItem* q, float x) { return q->ruleRect.x < x; });
  for (auto qi = first; qi != verticals.end(); ++qi) {
    const RectF& q = (*qi)->ruleRect;
    if (l.x > q.x + kRuleEndSnap) continue;
    if (RightOf(q) > RightOf(l) + kRuleEndSnap) break;
    if (gone[qi - verticals.begin()]) continue;
    const int at = static_cast<int>(qi - verticals.begin());
    const bool level = std::fabs(q.y - l.y) < kRuleEndSnap;
    if (std::fabs(q.x - l.x) < kRuleEndSnap && level) sides.left = at;
    if (std::fabs(RightOf(q) - RightOf(l)) < kRuleEndSnap && level) sides.right = at;
    if (sides.left >= 0 && sides.right >= 0) break;
  }
  // One narrow upright rule can meet both ends of a short rule; a box needs two sides.
  if (sides.left < 0 || sides.right < 0 || sides.left == sides.right) return BoxSides{};
  const float leftEnd = BottomOf(verticals[sides.left]->ruleRect);
  const float rightEnd = BottomOf(verticals[sides.right]->ruleRect);
  return std::fabs(leftEnd - rightEnd) > kRuleEndSnap ? BoxSides{} : sides;
}

// The horizontal rule after `top` that closes a box whose sides end at leftEnd and rightEnd;
// `rules.end()` when the next rules pass below those ends first.
AreaRuleList::iterator FindBoxBottom(AreaRuleList& rules, AreaRuleList::iterator top, float leftEnd,
                                     float rightEnd) {
  for (auto u = std::next(top); u != rules.end(); ++u) {
    const float uy = (*u)->ruleRect.y;
    if (std::fabs(uy - leftEnd) < kRuleEndSnap) return u;
    if (uy - leftEnd > kRuleEndSnap || uy - rightEnd > kRuleEndSnap) return rules.end();
  }
  return rules.end();
}

// Moves the rule out of the area's owning list into `removed`. A rule the list no longer holds is
// left alone, so each rule changes owner once and is freed once.
void MoveRuleOut(AreaRuleList& rules, const DrawItem* rule,
                 std::vector<std::unique_ptr<DrawItem>>& removed) {
  const auto at =
      std::find_if(rules.begin(), rules.end(),
                   [rule](const std::unique_ptr<DrawItem>& r) { return r.get() == rule; });
  if (at == rules.end()) return;
  removed.push_back(std::move(*at));
  rules.erase(at);
}

// Takes out small closed boxes drawn inside a frame (four inner rules around a little square).
void RemoveSmallBoxes(CPageArea& area) {
  std::vector<DrawItem*> verticals;
  for (const std::unique_ptr<DrawItem>& q : area.vRules) {
    if (q.get() != area.leftRule && q.get() != area.rightRule) verticals.push_back(q.get());
  }
  std::vector<bool> gone(verticals.size(), false);
  // Freed only when the scan is over: `verticals` still points at the removed sides.
  std::vector<std::unique_ptr<DrawItem>> removed;
  for (auto it = area.hRules.begin(); it != area.hRules.end();) {
    DrawItem* L = it->get();
    if (L == area.topRule || L == area.bottomRule) {
      ++it;
      continue;
    }
    const BoxSides sides = FindBoxSides(verticals, gone, L->ruleRect);
    if (sides.left < 0) {
      ++it;
      continue;
    }
    const int v1 = sides.left, v2 = sides.right;
    const float b1 = BottomOf(verticals[v1]->ruleRect), b2 = BottomOf(verticals[v2]->ruleRect);
    const auto u = FindBoxBottom(area.hRules, it, b1, b2);
    if (u == area.hRules.end() || u->get() == area.bottomRule) {
      ++it;
      continue;
    }
    DrawItem* bottom = u->get();
    const auto next = u == std::next(it) ? std::next(u) : std::next(it);
    gone[v1] = gone[v2] = true;
    MoveRuleOut(area.vRules, verticals[v1], removed);
    MoveRuleOut(area.vRules, verticals[v2], removed);
    MoveRuleOut(area.hRules, L, removed);
    MoveRuleOut(area.hRules, bottom, removed);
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
    if (b.x >= r.x - kCurveSlack && b.y >= r.y - kCurveSlack &&
        RightOf(b) <= RightOf(r) + kCurveSlack && BottomOf(b) <= BottomOf(r) + kCurveSlack) {
      return true;
    }
  }
  return false;
}

// Appends to a frame's rules a copy of the page rule `rule` over `rect`, keeping its line width,
// from which the grid takes a horizontal rule's top edge.
DrawItem* CopyRule(AreaRuleList& rules, const DrawItem& rule, const RectF& rect) {
  DrawItem* copy = AppendNewRule(rules, rect.x, rect.y, rect.width, rect.height);
  copy->lineWidth = rule.lineWidth;
  return copy;
}

std::unique_ptr<CPageArea> MakeFrame(RuleCluster& cluster,
                                     const std::vector<const DrawGroup*>& curves) {
  std::vector<DrawItem*> hs, vs;
  for (DrawItem* r : cluster.rules) (r->isHorizontal ? hs : vs).push_back(r);
  const RectF c = cluster.rect;
  if (hs.empty() || vs.empty() || cluster.rules.size() < kMinFrameRules ||
      c.width < kMinFrameSize || c.height < kMinFrameSize) {
    return nullptr;
  }
  if (CurveGroupWithin(curves, c)) return nullptr;

  auto area = std::make_unique<CPageArea>();
  area->rect = c;
  std::stable_sort(hs.begin(), hs.end(), LessByRuleTop);
  std::stable_sort(vs.begin(), vs.end(), LessByRuleLeft);
  // A rule drawn along one of the frame's edges is that border: the border takes its place and
  // width, so the outer rows and columns run between rule positions as the inner ones do.
  // Without one, the border is the frame's edge, where the crossing rules end (the outer edges of
  // their strokes where they reach past the outer rules).
  const DrawItem* leftSide = nullptr;
  const DrawItem* rightSide = nullptr;
  for (const DrawItem* v : vs) {
    const RectF& r = v->ruleRect;
    if (std::fabs(r.x - c.x) < kTouchDistance) {
      if (leftSide == nullptr) leftSide = v;
    } else if (std::fabs(RightOf(r) - RightOf(c)) < kTouchDistance) {
      rightSide = v;
    } else {
      CopyRule(area->vRules, *v, r);
    }
  }
  const auto uprightSide = [&](const DrawItem& v) {
    return RectF{v.ruleRect.x, c.y, v.ruleRect.width, c.height};
  };
  area->leftRule = leftSide != nullptr ? CopyRule(area->vRules, *leftSide, uprightSide(*leftSide))
                                       : AppendNewRule(area->vRules, c.x, c.y, 1, c.height);
  area->rightRule = rightSide != nullptr
                        ? CopyRule(area->vRules, *rightSide, uprightSide(*rightSide))
                        : AppendNewRule(area->vRules, RightOf(c), c.y, 1, c.height);
  const DrawItem* topSide = nullptr;
  const DrawItem* bottomSide = nullptr;
  for (const DrawItem* h : hs) {
    const RectF& r = h->ruleRect;
    if (std::fabs(r.y - c.y) < kTouchDistance) {
      if (topSide == nullptr) topSide = h;
    } else if (std::fabs(BottomOf(r) - BottomOf(c)) < kTouchDistance) {
      bottomSide = h;
    } else {
      CopyRule(area->hRules, *h, r);
    }
  }
  const auto levelSide = [&](const DrawItem& h) {
    return RectF{c.x, h.ruleRect.y, c.width, h.ruleRect.height};
  };
  area->topRule = topSide != nullptr ? CopyRule(area->hRules, *topSide, levelSide(*topSide))
                                     : AppendNewRule(area->hRules, c.x, c.y, c.width, 1);
  area->bottomRule = bottomSide != nullptr
                         ? CopyRule(area->hRules, *bottomSide, levelSide(*bottomSide))
                         : AppendNewRule(area->hRules, c.x, BottomOf(c), c.width, 1);
  area->hRules.sort(LessByRuleTop);
  area->vRules.sort(LessByRuleLeft);

  RemoveSmallBoxes(*area);

  const float hCount = static_cast<float>(area->hRules.size());
  const float vCount = static_cast<float>(area->vRules.size());
  if (!(c.height / hCount >= kMinRowPitch) || !(c.width / vCount >= kMinColumnPitch))
    return nullptr;
  return area;
}

}  // namespace

namespace {

// Whether a page rule lies in a marked area, allowing it to reach out a little.
bool InsideArea(const RectF& area, const RectF& rule) {
  return rule.x >= area.x - kInsideSlack && rule.y >= area.y - kInsideSlack &&
         RightOf(rule) <= RightOf(area) + kInsideSlack &&
         BottomOf(rule) <= BottomOf(area) + kInsideSlack;
}

}  // namespace

std::unique_ptr<DrawItem> NewRuleItem(float x, float y, float w, float h) {
  auto item = std::make_unique<DrawItem>();
  item->bounds = {x, y, w, h};
  item->ruleRect = {x, y, w, h};
  item->isHorizontal = w > kMaxUprightRuleWidth ? 1 : 0;
  item->isStroked = 0;
  item->isCurve = 0;
  item->alpha = 0.0;
  item->lineWidth = 0;
  item->red = item->green = item->blue = 0;
  item->dash = kDashSolid;
  item->mark = 0;
  return item;
}

DrawItem* AppendNewRule(AreaRuleList& rules, float x, float y, float w, float h) {
  rules.push_back(NewRuleItem(x, y, w, h));
  return rules.back().get();
}

void ComputeRuleRect(DrawItem& item) {
  const DrawPoints& p = item.points;
  item.ruleRect = {std::min(p.x0, p.x1), std::min(p.y0, p.y1),
                   std::fabs(p.x0 - p.x1) + item.lineWidth,
                   std::fabs(p.y0 - p.y1) + item.lineWidth};
}

bool SplitPageRules(const std::vector<DrawGroup*>& groups, RuleList& hRules, RuleList& vRules,
                    float pageWidth, float pageHeight) {
  if (groups.empty()) return false;
  for (const DrawGroup* group : groups) {
    if (group->filled || group->usedForDecoration) continue;
    if (IsRectOutline(*group) && group->bounds.width < kMinFrameSize &&
        group->bounds.height < kMinFrameSize)
      continue;
    for (const auto& owned : group->items) {
      DrawItem* item = owned.get();
      if (item->isCurve || NearWhite(*item)) continue;
      const double dy = std::fabs(static_cast<double>(item->points.y0) - item->points.y1);
      const double dx = std::fabs(static_cast<double>(item->points.x0) - item->points.x1);
      if (dy <= kMaxRuleRise && dx > dy) {
        if (SlopeDegrees(dy, dx) > kMaxRuleSlopeDegrees) continue;
        TakeRule(item, *group, RuleAxis::kHorizontal, hRules);
      } else if (dx <= kMaxRuleRise) {
        if (SlopeDegrees(dx, dy) > kMaxRuleSlopeDegrees) continue;
        TakeRule(item, *group, RuleAxis::kVertical, vRules);
      }
    }
  }
  std::stable_sort(hRules.begin(), hRules.end(), LessByRuleTop);
  std::stable_sort(vRules.begin(), vRules.end(), LessByRuleLeft);
  DropLongUnattachedRules(hRules, vRules, pageWidth, pageHeight);
  MergeCollinearRules(hRules, RuleAxis::kHorizontal);
  MergeCollinearRules(vRules, RuleAxis::kVertical);
  std::stable_sort(hRules.begin(), hRules.end(), LessByRuleTop);
  std::stable_sort(vRules.begin(), vRules.end(), LessByRuleLeft);
  return true;
}

namespace {

enum class Edge { kTop, kBottom, kLeft, kRight };

// Whether `rule` runs along the whole of the cluster's `edge`.
bool RunsAlongEdge(const DrawItem& rule, const RectF& c, Edge edge) {
  const RectF& r = rule.ruleRect;
  const bool horizontal = rule.isHorizontal != 0;
  const bool spansWidth = horizontal && r.width >= c.width - 2 * kTouchDistance;
  const bool spansHeight = !horizontal && r.height >= c.height - 2 * kTouchDistance;
  switch (edge) {
    case Edge::kTop: return spansWidth && std::fabs(r.y - c.y) < kTouchDistance;
    case Edge::kBottom: return spansWidth && std::fabs(BottomOf(r) - BottomOf(c)) < kTouchDistance;
    case Edge::kLeft: return spansHeight && std::fabs(r.x - c.x) < kTouchDistance;
    case Edge::kRight: return spansHeight && std::fabs(RightOf(r) - RightOf(c)) < kTouchDistance;
  }
  return false;
}

// The rules of a cluster drawn around by a box that none of them meets (a page border, a framed
// section holding a table): that box encloses the rules rather than bordering a table of them.
// False when the cluster has no such box.
bool RulesInsideEnclosure(const RuleCluster& cluster, std::vector<DrawItem*>& inside) {
  std::array<const DrawItem*, 4> sides{};
  const std::array<Edge, 4> edges{Edge::kTop, Edge::kBottom, Edge::kLeft, Edge::kRight};
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const auto along = std::find_if(
        cluster.rules.begin(), cluster.rules.end(),
        [&](const DrawItem* rule) { return RunsAlongEdge(*rule, cluster.rect, edges[i]); });
    if (along == cluster.rules.end()) return false;
    sides[i] = *along;
  }
  inside.clear();
  for (DrawItem* rule : cluster.rules) {
    if (std::find(sides.begin(), sides.end(), rule) != sides.end()) continue;
    for (const DrawItem* side : sides) {
      if (ComeVerticallyNear(side->ruleRect, rule->ruleRect) &&
          ComeHorizontallyNear(side->ruleRect, rule->ruleRect))
        return false;
    }
    inside.push_back(rule);
  }
  return true;
}

// Appends the frames of the rules' clusters, top band first. A cluster enclosed by a box gives
// the frames of the rules inside the box, when they make any; the box alone is no table.
void AppendFrames(std::vector<DrawItem*> all, const std::vector<const DrawGroup*>& curves,
                  std::vector<std::unique_ptr<CPageArea>>& frames) {
  std::stable_sort(all.begin(), all.end(), LessByRuleTop);
  for (RuleCluster& band : SplitRuns(all, ComeVerticallyNear)) {
    std::stable_sort(band.rules.begin(), band.rules.end(), LessByRuleLeft);
    for (RuleCluster& group : SplitRuns(band.rules, ComeHorizontallyNear)) {
      std::stable_sort(group.rules.begin(), group.rules.end(), LessByRuleTop);
      for (RuleCluster& cluster : SplitRuns(group.rules, ComeVerticallyNear)) {
        std::vector<DrawItem*> inside;
        if (RulesInsideEnclosure(cluster, inside)) {
          const std::size_t before = frames.size();
          AppendFrames(std::move(inside), curves, frames);
          if (frames.size() > before) continue;
        }
        if (std::unique_ptr<CPageArea> frame = MakeFrame(cluster, curves))
          frames.push_back(std::move(frame));
      }
    }
  }
}

}  // namespace

std::vector<std::unique_ptr<CPageArea>> BuildTableFrames(const RuleList& hRules,
                                                         const RuleList& vRules,
                                                         const std::vector<DrawGroup*>& groups) {
  std::vector<std::unique_ptr<CPageArea>> frames;
  std::vector<DrawItem*> all(hRules.begin(), hRules.end());
  all.insert(all.end(), vRules.begin(), vRules.end());
  AppendFrames(std::move(all), CurveGroups(groups), frames);
  return frames;
}

void CollectBlocksInRect(BlockList& copies, const nsPDFData::CTextPage* page, const RectF& rect) {
  for (const nsPDFData::CTextBase* object : page->blocks) {
    const nsPDFData::CTextLine* block = nsPDFData::AsLine(object);
    if (block == nullptr) continue;
    if (LiesMostlyIn(block->rect, rect)) {
      copies.push_back(nsPDFData::MakeView(copies.arena(), *block));
    }
  }
}

bool LiesMostlyIn(const RectF& box, const RectF& rect) {
  return OverlapWidth(box, rect) > kMostlyInsideShare * box.width &&
         OverlapHeight(box, rect) > kMostlyInsideShare * box.height;
}

void AttachPageRules(CPageArea& area, const RuleList& hRules, const RuleList& vRules) {
  for (DrawItem* r : hRules) {
    if (ComeVerticallyNear(r->ruleRect, area.rect)) area.attachedHRules.push_back(r);
  }
  for (DrawItem* r : vRules) {
    if (ComeHorizontallyNear(r->ruleRect, area.rect)) area.attachedVRules.push_back(r);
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
  if (s > a0 - kTouchDistance) {
    if (e < a1 + kTouchDistance) {
      rule.whollyUsed = 1;
    } else if (s < a1) {
      AddUsedInterval(rule, s, a1);
    }
  } else if (e < a1 + kTouchDistance) {
    if (a0 < e) AddUsedInterval(rule, a0, e);
  } else {
    AddUsedInterval(rule, a0, a1);
  }
}

void AddUsedInterval(DrawItem& rule, float from, float to) {
  auto& list = rule.usedIntervals;
  auto it = list.begin();
  while (it != list.end() && !(from <= it->to + kUsedIntervalJoin)) ++it;
  if (it == list.end()) {
    list.push_back({from, to});
    return;
  }
  if (to + kUsedIntervalJoin < it->from) {
    list.insert(it, {from, to});
    return;
  }
  it->from = std::min(it->from, from);
  it->to = std::max(it->to, to);
  for (auto next = std::next(it); next != list.end() && next->from - it->to < kUsedIntervalJoin;) {
    it->to = std::max(it->to, next->to);
    next = list.erase(next);
  }
}

bool IsAtAreaTopOrBottom(const CPageArea& area, float y) {
  return std::fabs(y - area.rect.y) < kTouchDistance ||
         std::fabs(y - BottomOf(area.rect)) < kTouchDistance;
}

bool IsAtAreaLeftOrRight(const CPageArea& area, float x) {
  return std::fabs(x - area.rect.x) < kTouchDistance ||
         std::fabs(x - RightOf(area.rect)) < kTouchDistance;
}

void AreaRulesFromPage(CPageArea& area, const RuleList& hRules, const RuleList& vRules) {
  const float x = area.rect.x, y = area.rect.y, w = area.rect.width, h = area.rect.height;
  const float ar = x + w, ab = y + h;
  area.leftRule = AppendNewRule(area.vRules, x, y, 1, h);
  area.topRule = AppendNewRule(area.hRules, x, y, w, 1);
  for (const DrawItem* rule : hRules) {
    const RectF& R = rule->ruleRect;
    if (InsideArea(area.rect, R)) {
      if (IsAtAreaTopOrBottom(area, R.y)) continue;
      AppendNewRule(area.hRules, R.x, R.y, R.width, R.height);
    } else if (y - kTouchDistance < R.y && BottomOf(R) < ab + kTouchDistance &&
               !IsAtAreaTopOrBottom(area, R.y)) {
      if (x > R.x && RightOf(R) > x) {
        AppendNewRule(area.hRules, x, R.y, std::min(RightOf(R) - x, w), 1);
      } else if (R.x < ar && ar < RightOf(R)) {
        AppendNewRule(area.hRules, R.x, R.y, ar - R.x, 1);
      }
    }
  }
  for (const DrawItem* rule : vRules) {
    const RectF& R = rule->ruleRect;
    if (InsideArea(area.rect, R)) {
      if (IsAtAreaLeftOrRight(area, R.x)) continue;
      AppendNewRule(area.vRules, R.x, R.y, R.width, R.height);
    } else if (x - kTouchDistance < R.x && RightOf(R) < ar + kTouchDistance &&
               !IsAtAreaLeftOrRight(area, R.x)) {
      if (y > R.y && BottomOf(R) > y) {
        AppendNewRule(area.vRules, R.x, y, 1, std::min(BottomOf(R) - y, h));
      } else if (R.y < ab && ab < BottomOf(R)) {
        AppendNewRule(area.vRules, R.x, R.y, 1, ab - R.y);
      }
    }
  }
  area.bottomRule = AppendNewRule(area.hRules, x, ab, w, 1);
  area.rightRule = AppendNewRule(area.vRules, ar, y, 1, h);
}
