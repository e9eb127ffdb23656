#pragma once
// Drawn lines as table rules: splitting a page's drawings into horizontal and vertical rules,
// clustering crossing rules into table frames, and the frame's ties to the page (text blocks in
// it, page rules touching it, the stretches of page rules a kept table uses).
#include <memory>
#include <vector>

#include "model/page_model.h"

// Page rules (pointers into the page's drawing groups), kept in one block: the table passes copy,
// filter and scan these lists for every frame they try.
using RuleList = std::vector<DrawItem*>;

// Views of a page's blocks that a table pass rearranges, with the arena that holds them and every
// container the pass makes while it cuts and joins them.
class BlockList : public nsPDFData::NodeList {
 public:
  explicit BlockList(nsPDFData::NodeArena& arena)
      : nsPDFData::NodeList(arena.Nodes()), arena_(&arena) {}
  nsPDFData::NodeArena& arena() const { return *arena_; }

 private:
  nsPDFData::NodeArena* arena_;
};

// Rule ends and corners this close are taken as meeting, in frames and grids alike: drawing
// programs leave gaps of a few points where rules should join.
constexpr float kRuleEndSnap = 5;

// A synthesized rule (not stroked, black, alpha 0); horizontal when w > 2.
std::unique_ptr<DrawItem> NewRuleItem(float x, float y, float w, float h);
// Appends a new synthesized rule to an area's rule list and returns it.
DrawItem* AppendNewRule(AreaRuleList& rules, float x, float y, float w, float h);
// The rule rectangle from the piece's two end points and its line width.
void ComputeRuleRect(DrawItem& item);

// Rule orders by top and by left, for page rule lists (plain pointers) and an area's own rules
// (owning pointers) alike.
struct RuleTopOrder {
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return a->ruleRect.y < b->ruleRect.y;
  }
};
struct RuleLeftOrder {
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const {
    return a->ruleRect.x < b->ruleRect.x;
  }
};
inline constexpr RuleTopOrder LessByRuleTop{};
inline constexpr RuleLeftOrder LessByRuleLeft{};

// Appends the page's horizontal and vertical rules (pointers into the groups), sorted by top
// and by left. False, with nothing appended, when the page has no drawing group.
bool SplitPageRules(const std::vector<DrawGroup*>& groups, RuleList& hRules, RuleList& vRules,
                    float pageWidth, float pageHeight);

// The table frames made from clusters of crossing rules, top band first.
std::vector<std::unique_ptr<CPageArea>> BuildTableFrames(const RuleList& hRules,
                                                         const RuleList& vRules,
                                                         const std::vector<DrawGroup*>& groups);

// Whether over half of the box's width and height lie in the rectangle.
bool LiesMostlyIn(const RectF& box, const RectF& rect);
// Appends views (listing the page's words) of the page blocks lying mostly inside the rectangle,
// made in the list's arena.
void CollectBlocksInRect(BlockList& copies, const nsPDFData::CTextPage* page, const RectF& rect);

// Lists the page rules that come within touching distance (4 pt) of the area in its attached lists.
void AttachPageRules(CPageArea& area, const RuleList& hRules, const RuleList& vRules);
// Records on a page rule (and its absorbed pieces) which stretch the area's table uses.
void MarkRuleUse(DrawItem& rule, const CPageArea& area);
// Adds {from, to} to the rule's used intervals, merging intervals less than 4 apart.
void AddUsedInterval(DrawItem& rule, float from, float to);

// Gives a user-marked area its border rules and its own copies of the page rules in it.
void AreaRulesFromPage(CPageArea& area, const RuleList& hRules, const RuleList& vRules);
bool IsAtAreaTopOrBottom(const CPageArea& area, float y);
bool IsAtAreaLeftOrRight(const CPageArea& area, float x);
