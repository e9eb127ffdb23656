// Area operations across the pages of a file. A line applied to all table areas goes at the same
// distance from each area's top (left) edge, which suits forms repeated page after page; an area
// that already has a rule there, or is too small for the line, is left alone.
#include "layout/areas/page_area_ops.h"

#include <memory>

#include "layout/tables/area_edits.h"
#include "layout/tables/rule_axis.h"

namespace {

// A line needs this much of the area beyond its offset, and an existing rule this close (plus
// its own thickness) already stands for it.
constexpr float kApplyLineMargin = 3.5f;

void ApplyLine(const AreaPages& pages, float offset, RuleAxis axis) {
  const bool rows = axis == RuleAxis::kHorizontal;
  if (!pages.listOf) return;
  for (int p = 1; p <= pages.pageCount; ++p) {
    AreaList* list = pages.listOf(p);
    if (list == nullptr) continue;
    for (const std::unique_ptr<CPageArea>& area : *list) {
      if (area == nullptr || area->kind != kAreaTable) continue;
      const RectF& r = area->rect;
      if ((rows ? r.height : r.width) < offset + kApplyLineMargin) continue;
      const float at = (rows ? r.y : r.x) + offset;
      bool taken = false;
      for (const std::unique_ptr<DrawItem>& rule : rows ? area->hRules : area->vRules) {
        const float from = rows ? rule->ruleRect.y : rule->ruleRect.x;
        const float size = rows ? rule->ruleRect.height : rule->ruleRect.width;
        if (from - kApplyLineMargin <= at && at <= from + size + kApplyLineMargin) taken = true;
      }
      if (taken) continue;
      if (rows)
        AddAreaRuleLine(*area, r.x, at, r.width, 1.0f);
      else
        AddAreaRuleLine(*area, at, r.y, 1.0f, r.height);
      RebuildAreaTable(*area);
    }
  }
}

}  // namespace

void RemoveTableAreas(AreaList& list, const AreaPages& pages) {
  for (auto it = list.begin(); it != list.end();) {
    if (*it != nullptr && (*it)->kind == kAreaTable) {
      // Out of the list first, then announced, then destroyed as `area` goes out of scope.
      const std::unique_ptr<CPageArea> area = std::move(*it);
      it = list.erase(it);
      if (pages.removed) pages.removed(area.get());
    } else {
      ++it;
    }
  }
}

void ApplyRowToAllTableAreas(const AreaPages& pages, float offset) {
  ApplyLine(pages, offset, RuleAxis::kHorizontal);
}

void ApplyColumnToAllTableAreas(const AreaPages& pages, float offset) {
  ApplyLine(pages, offset, RuleAxis::kVertical);
}

void ApplyLayoutToAllPages(const AreaPages& pages, int page) {
  if (!pages.listOf || page < 1 || page > pages.pageCount) return;
  const AreaList* source = pages.listOf(page);
  for (int q = 1; q <= pages.pageCount; ++q) {
    if (q == page) continue;
    if (pages.clearAutoDetect) pages.clearAutoDetect(q);
    AreaList* list = pages.listOf(q);
    if (list == nullptr) continue;
    RemoveTableAreas(*list, pages);
    if (source == nullptr) continue;
    for (const std::unique_ptr<CPageArea>& area : *source)
      if (area != nullptr && area->kind == kAreaTable) list->push_back(area->CopyForPage(q));
  }
}
