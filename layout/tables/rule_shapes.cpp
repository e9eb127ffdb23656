// Decoration from drawings. A short stroked line under or through words becomes their underline
// or strike-through (a line that ends at an upright rule is a table rule, not decoration); a
// filled rectangle behind a line of words becomes their highlight. The walks go through the
// blocks, paragraphs and lines sorted by top and stop as soon as they are past the drawing.
#include "layout/tables/rule_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "layout/flow/flow_geometry.h"
#include "model/geometry.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// An upright rule is a single stroked piece longer than this, within these degrees of upright.
constexpr float kMinUprightRuleLength = 3;
constexpr double kUprightMinDegrees = 80;
constexpr double kUprightMaxDegrees = 100;
// A line whose end comes this close to an upright rule meets it (and is a table rule).
constexpr float kRuleMeetSlack = 3;
// Lines shorter than this are dots or ticks, not decoration.
constexpr float kMinDecorationLength = 3;
// Lines thicker than this are bars, not underlines or strike-throughs.
constexpr float kMaxDecorationThickness = 5;
// An underline may lie this far below the bottom of its words.
constexpr float kUnderlineDrop = 2;
// A decoration may start this far left of a line's start and end this far beyond its end.
constexpr float kDecorationStartSlack = 3;
constexpr float kDecorationEndSlack = 6;
// A line through the top fifth of a text line is above it, not under or through it.
constexpr float kAboveLineShare = 0.2f;
// A line under (through) more than this share of a word's width decorates the word.
constexpr float kDecoratedWordShare = 0.6f;
// The decorated words reach along at least this share of their line; a line reaching much
// further is a rule of its own.
constexpr float kMinDecoratedLineShare = 0.5f;
// A line above this share of a word's height, from its top, strikes it through; lower, it
// underlines.
constexpr float kStrikeHeightShare = 0.6f;
// A shape whose top lies below this share of a block's (line's) height is under it, not behind.
constexpr float kHighlightTopShare = 0.5f;
// A shape and a line overlapping by this share of the taller's height lie behind each other.
constexpr float kHighlightLineShare = 0.7f;
// A shape behind more than this share of a word's width highlights it, when the word is more than
// this share of the shape's height (a tall box around small words is a frame, not a highlight).
constexpr float kHighlightWordShare = 0.8f;
// Shapes with every channel at least this are too light to be a highlight.
constexpr double kLightChannel = 240;
// Rectangle outlines: four sides (a fifth closing piece allowed), this much tolerance on side
// lengths and thickness, and at least this large one way.
constexpr float kOutlineTolerance = 3;
constexpr float kMinOutlineSize = 6;

// A line whose edges all lie within this (points) of a decoration's is that decoration drawn again
// (a producer underlines a tab's leader twice), not the second line of a double underline, whose
// lines stand apart by at least their thickness.
constexpr float kRedrawnLineSlack = 0.25f;

bool IsLineDrawnAgain(const RectF& line, const RectF& decoration) {
  return std::abs(line.x - decoration.x) <= kRedrawnLineSlack &&
         std::abs(line.y - decoration.y) <= kRedrawnLineSlack &&
         std::abs(RightOf(line) - RightOf(decoration)) <= kRedrawnLineSlack &&
         std::abs(BottomOf(line) - BottomOf(decoration)) <= kRedrawnLineSlack;
}

double SlopeDegrees(double rise, double run) { return std::atan(rise / run) * 180.0 / kPi; }

bool IsVerticalRule(const DrawGroup& group) {
  if (group.filled || group.items.size() != 1) return false;
  const DrawItem& item = *group.items.front();
  const RectF& r = item.bounds;
  if (item.isCurve || !item.isStroked || !(item.alpha > 0)) return false;
  if (!(r.height > kMinUprightRuleLength) || !(r.height > r.width)) return false;
  const double angle = SlopeDegrees(r.height, r.width);
  return angle > kUprightMinDegrees && angle < kUprightMaxDegrees;
}

// What a walk does with a container or word it comes to.
enum class Visit { kPass, kEnter, kStop };

// Calls Touch(word) for every word of the page that a decoration rectangle may touch, walking
// blocks, paragraphs and lines sorted by top; the callbacks decide which containers to pass over
// (kPass), look inside (kEnter), or end the level's walk at (kStop).
struct DecorationWalk {
  virtual Visit Block(const RectF& b) const = 0;
  virtual Visit Paragraph(const RectF& p) const = 0;
  virtual Visit Line(const RectF& l) const = 0;
  virtual Visit Word(const RectF& w) const = 0;
  virtual void Touch(CTextWord* word) = 0;
  virtual ~DecorationWalk() = default;
};

void Walk(nsPDFData::CTextPage* page, DecorationWalk& walk) {
  for (CTextBase* blockBase : page->blocks) {
    const Visit b = walk.Block(blockBase->rect);
    if (b == Visit::kPass) continue;
    if (b == Visit::kStop) break;
    const CTextLine* block = nsPDFData::AsLine(blockBase);
    if (block == nullptr) continue;
    for (CTextBase* parBase : block->children) {
      const Visit p = walk.Paragraph(parBase->rect);
      if (p == Visit::kPass) continue;
      if (p == Visit::kStop) break;
      const CTextLine* par = nsPDFData::AsLine(parBase);
      if (par == nullptr) continue;
      for (CTextBase* lineBase : par->children) {
        const Visit l = walk.Line(lineBase->rect);
        if (l == Visit::kPass) continue;
        if (l == Visit::kStop) break;
        const CTextLine* line = nsPDFData::AsLine(lineBase);
        if (line == nullptr) continue;
        for (CTextBase* wordBase : line->words) {
          const Visit w = walk.Word(wordBase->rect);
          if (w == Visit::kPass) continue;
          if (w == Visit::kStop) break;
          if (CTextWord* word = nsPDFData::AsWord(wordBase)) walk.Touch(word);
        }
      }
    }
  }
}

// Words in order along x: pass those left of the box, stop at the first right of it.
Visit AlongX(const RectF& box, const RectF& r) {
  if (box.x > RightOf(r)) return Visit::kPass;
  return RightOf(box) < r.x ? Visit::kStop : Visit::kEnter;
}

struct UnderlineWalk final : DecorationWalk {
  RectF rule;  // the line's box
  const DrawItem* item = nullptr;
  std::vector<CTextWord*> touched;
  bool decorated = false;

  Visit Block(const RectF& b) const override {
    if (rule.y > BottomOf(b) + kUnderlineDrop) return Visit::kPass;
    return rule.y < b.y ? Visit::kStop : Visit::kEnter;
  }
  Visit Paragraph(const RectF& p) const override { return AlongX(rule, p); }
  Visit Line(const RectF& l) const override {
    if (rule.y > BottomOf(l) + kUnderlineDrop) return Visit::kPass;
    if (rule.y < l.y) return Visit::kStop;
    if (rule.y < l.y + kAboveLineShare * l.height || rule.x + kDecorationStartSlack < l.x ||
        RightOf(rule) - kDecorationEndSlack > RightOf(l)) {
      return Visit::kPass;
    }
    return Visit::kEnter;
  }
  Visit Word(const RectF& w) const override { return AlongX(rule, w); }
  // Notes the words the line lies under or through; they are decorated afterwards, when they
  // reach along most of the line.
  void Touch(CTextWord* word) override {
    const RectF& w = word->rect;
    if (!(w.y < rule.y) || !(OverlapWidth(rule, w) > kDecoratedWordShare * w.width)) return;
    if (!(w.y + kStrikeHeightShare * w.height > rule.y) && !(BottomOf(w) + kUnderlineDrop > rule.y))
      return;
    touched.push_back(word);
  }
  // Decorates the noted words unless the line reaches far past them: a rule under a group of
  // column headings is the table's, not an underline of the heading.
  void Decorate() {
    if (touched.empty()) return;
    float left = touched.front()->rect.x, right = RightOf(touched.front()->rect);
    for (const CTextWord* word : touched) {
      left = std::min(left, word->rect.x);
      right = std::max(right, RightOf(word->rect));
    }
    if (std::min(right, RightOf(rule)) - std::max(left, rule.x) <
        kMinDecoratedLineShare * rule.width)
      return;
    for (CTextWord* word : touched) Apply(*word);
  }
  void Apply(CTextWord& word) {
    const RectF& w = word.rect;
    CharFormat& f = word.format;
    if (w.y + kStrikeHeightShare * w.height > rule.y) {
      if (!f.strike) {
        f.strike = 1;
        f.strikeKind = kStrikeSingle;
      } else {
        f.strikeKind = kStrikeDouble;
      }
      decorated = true;
    } else if (BottomOf(w) + kUnderlineDrop > rule.y) {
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
  RectF box;  // the shape's box
  bool lightColour = false;
  bool highlighted = false;

  Visit Block(const RectF& b) const override {
    if (box.y > b.y + kHighlightTopShare * b.height) return Visit::kPass;
    return BottomOf(box) < b.y ? Visit::kStop : Visit::kEnter;
  }
  Visit Paragraph(const RectF& p) const override { return AlongX(box, p); }
  Visit Line(const RectF& l) const override {
    if (box.y > l.y + kHighlightTopShare * l.height) return Visit::kPass;
    if (BottomOf(box) < l.y) return Visit::kStop;
    if (OverlapHeight(box, l) < kHighlightLineShare * std::max(box.height, l.height))
      return Visit::kPass;
    if (box.x + kDecorationStartSlack < l.x || RightOf(box) - kDecorationEndSlack > RightOf(l))
      return Visit::kPass;
    return Visit::kEnter;
  }
  Visit Word(const RectF& w) const override { return AlongX(box, w); }
  void Touch(CTextWord* word) override {
    const RectF& w = word->rect;
    if (!(OverlapWidth(box, w) > kHighlightWordShare * w.width) || lightColour ||
        !(w.height > kHighlightWordShare * box.height)) {
      return;
    }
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

bool TouchesVerticalRule(const std::vector<const DrawItem*>& verticalRules,
                         const DrawItem& candidate) {
  const RectF& c = candidate.bounds;
  // Only rules whose x lies within the slack of one of the candidate's ends can meet it.
  for (const float end : {c.x, RightOf(c)}) {
    auto it = std::lower_bound(verticalRules.begin(), verticalRules.end(), end - kRuleMeetSlack,
                               [](const DrawItem* rule, float x) { return rule->bounds.x <= x; });
    for (; it != verticalRules.end() && (*it)->bounds.x < end + kRuleMeetSlack; ++it) {
      const RectF& r = (*it)->bounds;
      if (c.y > r.y - kRuleMeetSlack && c.y < BottomOf(r) + kRuleMeetSlack) return true;
    }
  }
  return false;
}

bool IsRectOutline(const DrawGroup& group) {
  if (group.items.size() != 4 && group.items.size() != 5) return false;
  if (group.bounds.width < kMinOutlineSize && group.bounds.height < kMinOutlineSize) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (group.items[i]->isCurve) return false;
  }
  const RectF& e1 = group.items[0]->bounds;
  const RectF& e2 = group.items[1]->bounds;
  const RectF& e3 = group.items[2]->bounds;
  const RectF& e4 = group.items[3]->bounds;
  constexpr float t = kOutlineTolerance;
  if (e1.width > e1.height) {
    return std::fabs(e1.width - e3.width) <= t && std::fabs(e2.height - e4.height) <= t &&
           e1.height <= t && e3.height <= t && e2.width <= t && e4.width <= t &&
           std::fabs(std::fabs(e1.y - e3.y) - e2.height) <= t;
  }
  return std::fabs(e1.height - e3.height) <= t && std::fabs(e2.width - e4.width) <= t &&
         e1.width <= t && e3.width <= t && e2.height <= t && e4.height <= t &&
         std::fabs(std::fabs(e1.x - e3.x) - e2.width) <= t;
}

void CollectRuleShapes(nsPDFData::CTextPage* page, DrawGroupList& lines, DrawGroupList& shapes,
                       PagePurpose purpose) {
  const bool preview = purpose == PagePurpose::kPreview;
  // Collected once: a page of hatching holds thousands of candidates.
  const std::vector<const DrawItem*> verticalRules = CollectVerticalRules(page->drawGroups);
  for (DrawGroup* group : page->drawGroups) {
    if (!group->visible) continue;
    if (group->items.size() == 1) {
      const DrawItem& item = *group->items.front();
      if (!item.isCurve && item.isStroked && item.alpha != 0 &&
          item.bounds.width >= kMinDecorationLength && !TouchesVerticalRule(verticalRules, item)) {
        lines.push_back(group);
      }
    } else if (!preview && group->filled && group->alpha != 0 && !group->clipped &&
               IsRectOutline(*group)) {
      shapes.push_back(group);
    }
  }
}

void ApplyRuleShapesToText(DrawGroupList& shapes, nsPDFData::CTextPage* page,
                           const DrawGroupList& lines, PagePurpose purpose) {
  const bool preview = purpose == PagePurpose::kPreview;
  page->blocks.sort(LessByTop);
  if (!shapes.empty() && !preview) std::stable_sort(shapes.begin(), shapes.end(), LessGroupByTop);
  ApplyUnderlineStrike(lines, page);
  if (!preview) ApplyHighlight(shapes, page);
}

void ApplyUnderlineStrike(const DrawGroupList& lines, nsPDFData::CTextPage* page) {
  std::vector<RectF> decorations;
  for (DrawGroup* group : lines) {
    if (group->items.size() != 1 || group->bounds.height > kMaxDecorationThickness) continue;
    const RectF& box = group->items.front()->bounds;
    const auto same = [&box](const RectF& d) { return IsLineDrawnAgain(box, d); };
    if (std::any_of(decorations.begin(), decorations.end(), same)) {
      group->usedForDecoration = 1;
      continue;
    }
    UnderlineWalk walk;
    walk.item = group->items.front().get();
    walk.rule = walk.item->bounds;
    Walk(page, walk);
    walk.Decorate();
    if (!walk.decorated) continue;
    group->usedForDecoration = 1;
    decorations.push_back(box);
  }
}

void ApplyHighlight(const DrawGroupList& shapes, nsPDFData::CTextPage* page) {
  for (DrawGroup* group : shapes) {
    if (group->clipped) continue;
    HighlightWalk walk;
    walk.shape = group;
    walk.box = group->bounds;
    walk.lightColour = !(group->red < kLightChannel || group->green < kLightChannel ||
                         group->blue < kLightChannel);
    Walk(page, walk);
    if (walk.highlighted) group->usedForDecoration = 1;
  }
}
