#include "model/page_area.h"

#include <memory>

namespace {

// A rule of a copied area takes only what the table code works with.
DrawItem* CopyAreaRule(const DrawItem& source) {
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
  return rule.release();
}

void CopyRuleList(CPageArea& target, const CPageArea& source, const std::list<DrawItem*>& from,
                  std::list<DrawItem*>& to) {
  for (const DrawItem* rule : from) {
    std::unique_ptr<DrawItem> copy(CopyAreaRule(*rule));
    to.push_back(copy.get());
    DrawItem* added = copy.release();
    if (rule == source.leftRule) target.leftRule = added;
    if (rule == source.topRule) target.topRule = added;
    if (rule == source.rightRule) target.rightRule = added;
    if (rule == source.bottomRule) target.bottomRule = added;
  }
}

}  // namespace

CPageArea::~CPageArea() { FreePageArea(*this); }

void CPageArea::CopyFrom(const CPageArea& source) {
  if (&source == this) return;
  FreePageArea(*this);
  rect = source.rect;
  page = source.page;
  kind = source.kind;
  CopyRuleList(*this, source, source.hRules, hRules);
  // Vertical rules alone make no table: they come along only with horizontal ones.
  if (!source.hRules.empty()) CopyRuleList(*this, source, source.vRules, vRules);
}

CPageArea* CopyPageArea(const CPageArea& source, int page) {
  auto area = std::make_unique<CPageArea>();
  area->CopyFrom(source);
  area->page = page;
  if (source.table != nullptr) area->table = new nsPDFData::CLogicTable(*source.table);
  return area.release();
}

void FreePageArea(CPageArea& area) {
  area.leftRule = nullptr;
  area.topRule = nullptr;
  area.rightRule = nullptr;
  area.bottomRule = nullptr;
  area.attachedHRules.clear();
  area.attachedVRules.clear();
  for (std::list<DrawItem*>* rules : {&area.hRules, &area.vRules}) {
    std::list<DrawItem*> doomed;
    doomed.swap(*rules);
    for (DrawItem* rule : doomed) delete rule;
  }
  delete area.table;
  area.table = nullptr;
}

void DeletePageArea(CPageArea* area) { delete area; }
