// Copies of table areas: a file's entry keeps the user's areas per page and hands the converter
// copies, and the table passes work on copies of marked areas. A copy carries its own rules, with
// the outer border pointers moved to the copied rules.
#include "model/page_area.h"

#include <memory>

namespace {

// A rule of a copied area takes only what the table code works with.
std::unique_ptr<DrawItem> CopyAreaRule(const DrawItem& source) {
  auto rule = std::make_unique<DrawItem>();
  rule->isStroked = source.isStroked;
  rule->red = source.red;
  rule->green = source.green;
  rule->blue = source.blue;
  rule->alpha = source.alpha;
  rule->lineWidth = source.lineWidth;
  rule->ruleRect = source.ruleRect;
  rule->absorbed = source.absorbed;
  rule->isAbsorbed = source.isAbsorbed;
  rule->isHorizontal = source.isHorizontal;
  return rule;
}

void CopyRuleList(CPageArea& target, const CPageArea& source, const AreaRuleList& from,
                  AreaRuleList& to) {
  for (const std::unique_ptr<DrawItem>& owned : from) {
    const DrawItem* rule = owned.get();
    to.push_back(CopyAreaRule(*rule));
    DrawItem* added = to.back().get();
    if (rule == source.leftRule) target.leftRule = added;
    if (rule == source.topRule) target.topRule = added;
    if (rule == source.rightRule) target.rightRule = added;
    if (rule == source.bottomRule) target.bottomRule = added;
  }
}

}  // namespace

CPageArea::~CPageArea() { Clear(); }

void CPageArea::CopyFrom(const CPageArea& source) {
  if (&source == this) return;
  Clear();
  rect = source.rect;
  page = source.page;
  kind = source.kind;
  CopyRuleList(*this, source, source.hRules, hRules);
  // Vertical rules alone make no table: they come along only with horizontal ones.
  if (!source.hRules.empty()) CopyRuleList(*this, source, source.vRules, vRules);
}

std::unique_ptr<CPageArea> CPageArea::CopyForPage(int pageNumber) const {
  auto area = std::make_unique<CPageArea>();
  area->CopyFrom(*this);
  area->page = pageNumber;
  if (table != nullptr) area->table = std::make_unique<nsPDFData::CLogicTable>(*table);
  return area;
}

AreaRuleList::iterator CPageArea::EraseRule(AreaRuleList& rules, AreaRuleList::iterator at) {
  for (DrawItem** border : {&leftRule, &topRule, &rightRule, &bottomRule}) {
    if (*border == at->get()) *border = nullptr;
  }
  return rules.erase(at);
}

void CPageArea::DropRules() {
  leftRule = nullptr;
  topRule = nullptr;
  rightRule = nullptr;
  bottomRule = nullptr;
  attachedHRules.clear();
  attachedVRules.clear();
  hRules.clear();
  vRules.clear();
}

void CPageArea::Clear() {
  DropRules();
  table.reset();
}
