#include "layout/tables/rule_shapes.h"

#include <algorithm>
#include <cmath>

#include "layout/flow/flow_geometry.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {


double SlopeDegrees(double rise, double run) { return std::atan(rise / run) * 180.0 / kPi; }

bool IsVerticalRule(const DrawGroup& group) {
  if (group.filled || group.items.size() != 1) return false;
  const DrawItem& item = *group.items.front();
  const RectF& r = item.bounds;
  if (item.isCurve || !item.isStroked || !(item.alpha > 0)) return false;
  if (!(r.height > 3) || !(r.height > r.width)) return false;
  const double angle = SlopeDegrees(r.height, r.width);
  return angle > 80 && angle < 100;
}

// Calls visit(word) for every word of the page that a decoration rectangle may touch, walking
// blocks, paragraphs and lines sorted by top; the callbacks decide which containers to pass.
struct DecorationWalk {
  // Each returns -1 to pass over the container, 0 to look inside, 1 to end the level's walk.
  virtual int Block(const RectF& b) const = 0;
  virtual int Paragraph(const RectF& p) const = 0;
  virtual int Line(const RectF& l) const = 0;
  virtual int Word(const RectF& w) const = 0;
  virtual void Touch(CTextWord* word) = 0;
  virtual ~DecorationWalk() = default;
};

void Walk(nsPDFData::CTextPage* page, DecorationWalk& walk) {
  for (CTextBase* blockBase : page->blocks) {
    const int b = walk.Block(blockBase->rect);
    if (b < 0) continue;
    if (b > 0) break;
    const CTextLine* block = nsPDFData::AsLine(blockBase);
    if (block == nullptr) continue;
    for (CTextBase* parBase : block->children) {
      const int p = walk.Paragraph(parBase->rect);
      if (p < 0) continue;
      if (p > 0) break;
      const CTextLine* par = nsPDFData::AsLine(parBase);
      if (par == nullptr) continue;
      for (CTextBase* lineBase : par->children) {
        const int l = walk.Line(lineBase->rect);
        if (l < 0) continue;
        if (l > 0) break;
        const CTextLine* line = nsPDFData::AsLine(lineBase);
        if (line == nullptr) continue;
        for (CTextBase* wordBase : line->words) {
          const int w = walk.Word(wordBase->rect);
          if (w < 0) continue;
          if (w > 0) break;
          if (CTextWord* word = nsPDFData::AsWord(wordBase)) walk.Touch(word);
        }
      }
    }
  }
}

struct UnderlineWalk final : DecorationWalk {
  RectF L;
  const DrawItem* item = nullptr;
  bool decorated = false;

  int Block(const RectF& b) const override {
    if (L.y > b.y + b.height + 2) return -1;
    return L.y < b.y ? 1 : 0;
  }
  int Paragraph(const RectF& p) const override {
    if (L.x > p.x + p.width) return -1;
    return L.x + L.width < p.x ? 1 : 0;
  }
  int Line(const RectF& l) const override {
    if (L.y > l.y + l.height + 2) return -1;
    if (L.y < l.y) return 1;
    if (L.y < l.y + 0.2f * l.height || L.x + 3 < l.x || L.x + L.width - 6 > l.x + l.width) return -1;
    return 0;
  }
  int Word(const RectF& w) const override {
    if (L.x > w.x + w.width) return -1;
    return L.x + L.width < w.x ? 1 : 0;
  }
  void Touch(CTextWord* word) override {
    const RectF& w = word->rect;
    if (!(w.y < L.y) || !(IntersectRect(L, w).width > 0.6f * w.width)) return;
    CharFormat& f = word->format;
    if (w.y + 0.6f * w.height > L.y) {
      if (!f.strike) {
        f.strike = 1;
        f.strikeKind = kStrikeSingle;
      } else {
        f.strikeKind = kStrikeDouble;
      }
      decorated = true;
    } else if (w.y + w.height + 2 > L.y) {
      if (!f.underline) {
        f.underline = 1;
        f.underlineKind = item->dash != kDashSolid ? kUnderlineDashed : kUnderlineSingle;
      } else {
        f.underlineKind = kUnderlineDouble;
      }
      f.underlineRed = item->red;
      f.underlineGreen = item->green;
      f.underlineBlue = item->blue;
      f.underlineAlpha = item->alpha;
      decorated = true;
    }
  }
};

struct HighlightWalk final : DecorationWalk {
  const DrawGroup* shape = nullptr;
  RectF S;
  bool lightColour = false;
  bool highlighted = false;

  int Block(const RectF& b) const override {
    if (S.y > b.y + 0.5f * b.height) return -1;
    return S.y + S.height < b.y ? 1 : 0;
  }
  int Paragraph(const RectF& p) const override {
    if (S.x > p.x + p.width) return -1;
    return S.x + S.width < p.x ? 1 : 0;
  }
  int Line(const RectF& l) const override {
    if (S.y > l.y + 0.5f * l.height) return -1;
    if (S.y + S.height < l.y) return 1;
    if (IntersectRect(S, l).height < 0.7f * std::max(S.height, l.height)) return -1;
    if (S.x + 3 < l.x || S.x + S.width - 6 > l.x + l.width) return -1;
    return 0;
  }
  int Word(const RectF& w) const override {
    if (S.x > w.x + w.width) return -1;
    return S.x + S.width < w.x ? 1 : 0;
  }
  void Touch(CTextWord* word) override {
    const RectF& w = word->rect;
    if (!(IntersectRect(S, w).width > 0.8f * w.width) || lightColour || !(w.height > 0.8f * S.height)) return;
    word->highlighted = 1;
    word->highlightRed = shape->red;
    word->highlightGreen = shape->green;
    word->highlightBlue = shape->blue;
    word->highlightAlpha = shape->alpha;
    highlighted = true;
  }
};

bool LessRuleX(const DrawItem* a, const DrawItem* b) { return a->bounds.x < b->bounds.x; }

}  // namespace

std::vector<const DrawItem*> CollectVerticalRules(const DrawGroupList& groups) {
  std::vector<const DrawItem*> rules;
  for (const DrawGroup* group : groups) {
    if (IsVerticalRule(*group)) rules.push_back(group->items.front().get());
  }
  std::stable_sort(rules.begin(), rules.end(), LessRuleX);
  return rules;
}

bool TouchesVerticalRule(const std::vector<const DrawItem*>& verticalRules, const DrawItem& candidate) {
  const RectF& c = candidate.bounds;
  // Only rules whose x lies within 3 of one of the candidate's ends can meet it.
  for (const float end : {c.x, c.x + c.width}) {
    auto it = std::lower_bound(verticalRules.begin(), verticalRules.end(), end - 3,
                               [](const DrawItem* rule, float x) { return rule->bounds.x <= x; });
    for (; it != verticalRules.end() && (*it)->bounds.x < end + 3; ++it) {
      const RectF& r = (*it)->bounds;
      if (c.y > r.y - 3 && c.y < r.y + r.height + 3) return true;
    }
  }
  return false;
}

bool IsRectOutline(const DrawGroup& group) {
  if (group.items.size() != 4 && group.items.size() != 5) return false;
  if (group.bounds.width < 6 && group.bounds.height < 6) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (group.items[i]->isCurve) return false;
  }
  const RectF& e1 = group.items[0]->bounds;
  const RectF& e2 = group.items[1]->bounds;
  const RectF& e3 = group.items[2]->bounds;
  const RectF& e4 = group.items[3]->bounds;
  if (e1.width > e1.height) {
    return std::fabs(e1.width - e3.width) <= 3 && std::fabs(e2.height - e4.height) <= 3 && e1.height <= 3 &&
           e3.height <= 3 && e2.width <= 3 && e4.width <= 3 &&
           std::fabs(std::fabs(e1.y - e3.y) - e2.height) <= 3;
  }
  return std::fabs(e1.height - e3.height) <= 3 && std::fabs(e2.width - e4.width) <= 3 && e1.width <= 3 &&
         e3.width <= 3 && e2.height <= 3 && e4.height <= 3 && std::fabs(std::fabs(e1.x - e3.x) - e2.width) <= 3;
}

void CollectRuleShapes(nsPDFData::CTextPage* page, DrawGroupList& lines, DrawGroupList& shapes, bool preview) {
  // Collected once: a page of hatching holds thousands of candidates.
  const std::vector<const DrawItem*> verticalRules = CollectVerticalRules(page->drawGroups);
  for (DrawGroup* group : page->drawGroups) {
    if (!group->visible) continue;
    if (group->items.size() == 1) {
      const DrawItem& item = *group->items.front();
      if (!item.isCurve && item.isStroked && item.alpha != 0 && item.bounds.width >= 3 &&
          !TouchesVerticalRule(verticalRules, item)) {
        lines.push_back(group);
      }
    } else if (!preview && group->filled && group->alpha != 0 && !group->clipped && IsRectOutline(*group)) {
      shapes.push_back(group);
    }
  }
}

void ApplyRuleShapesToText(DrawGroupList& shapes, nsPDFData::CTextPage* page, const DrawGroupList& lines,
                           bool preview) {
  page->blocks.sort(LessByTop);
  if (!shapes.empty() && !preview) std::stable_sort(shapes.begin(), shapes.end(), LessGroupByTop);
  ApplyUnderlineStrike(lines, page);
  if (!preview) ApplyHighlight(shapes, page);
}

void ApplyUnderlineStrike(const DrawGroupList& lines, nsPDFData::CTextPage* page) {
  for (DrawGroup* group : lines) {
    if (group->items.size() != 1 || group->bounds.height > 5) continue;
    UnderlineWalk walk;
    walk.item = group->items.front().get();
    walk.L = walk.item->bounds;
    Walk(page, walk);
    if (walk.decorated) group->usedForDecoration = 1;
  }
}

void ApplyHighlight(const DrawGroupList& shapes, nsPDFData::CTextPage* page) {
  for (DrawGroup* group : shapes) {
    if (group->clipped) continue;
    HighlightWalk walk;
    walk.shape = group;
    walk.S = group->bounds;
    walk.lightColour = !(group->red < 240 || group->green < 240 || group->blue < 240);
    Walk(page, walk);
    if (walk.highlighted) group->usedForDecoration = 1;
  }
}
