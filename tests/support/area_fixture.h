#pragma once
// Table areas for the area tests, made as the area tool leaves them, and a host for the area
// tool whose page analysis finds only the area's outline. Header only: it needs the layout
// library, which only the test programs that include it link.
#include <memory>
#include <vector>

#include "layout/areas/area_tool.h"
#include "layout/tables/area_edits.h"

// Gives the area rules along its four sides, as its border rules, and builds its table.
inline void GiveOutlineRules(CPageArea& area) {
  const RectF r = area.rect;
  AddAreaRuleLine(area, r.x, r.y, r.width, 1);
  AddAreaRuleLine(area, r.x, r.y + r.height, r.width, 1);
  AddAreaRuleLine(area, r.x, r.y, 1, r.height);
  AddAreaRuleLine(area, r.x + r.width, r.y, 1, r.height);
  area.topRule = area.hRules.front();
  area.bottomRule = area.hRules.back();
  area.leftRule = area.vRules.front();
  area.rightRule = area.vRules.back();
  RebuildAreaTable(area);
}

// A table area with a rule across it at every y and down it at every x (the first and last of
// each are its borders), its table built.
inline std::unique_ptr<CPageArea> RuledArea(int page, const RectF& rect,
                                            const std::vector<float>& ys,
                                            const std::vector<float>& xs) {
  auto area = std::make_unique<CPageArea>();
  area->page = page;
  area->rect = rect;
  for (float y : ys) AddAreaRuleLine(*area, rect.x, y, rect.width, 1);
  for (float x : xs) AddAreaRuleLine(*area, x, rect.y, 1, rect.height);
  area->topRule = area->hRules.empty() ? nullptr : area->hRules.front();
  area->bottomRule = area->hRules.empty() ? nullptr : area->hRules.back();
  area->leftRule = area->vRules.empty() ? nullptr : area->vRules.front();
  area->rightRule = area->vRules.empty() ? nullptr : area->vRules.back();
  RebuildAreaTable(*area);
  return area;
}

// A host that answers for no page and asks nothing of anyone; test hosts override what they use.
// Its analysis gives an area only its outline, as a page without drawn rules would.
class StubAreaHost : public AreaToolHost {
 public:
  int PageAtViewPoint(ViewPoint) override { return 0; }
  PagePoint ViewToPage(ViewPoint p, int) override {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
  }
  int PageRotation(int) override { return 0; }
  AreaList* PageAreas(int) override { return nullptr; }
  CPageArea* AddPageArea(std::unique_ptr<CPageArea>) override { return nullptr; }
  void AnalyzeTableArea(CPageArea& area, bool, bool) override {
    ++analyses;
    for (auto* list : {&area.hRules, &area.vRules}) {
      for (DrawItem* rule : *list) delete rule;
      list->clear();
    }
    GiveOutlineRules(area);
  }
  void ShowModifyTips() override {}
  void AskSwitchToBorderMethod() override {}
  void SetCursor(AreaCursor) override {}
  void EnableButton(AreaButton, bool) override {}
  void ShowButton(AreaButton, bool) override {}
  bool FileAutoDetect() override { return true; }
  bool AnyPageHasAreas() override { return false; }

  int analyses = 0;
};
