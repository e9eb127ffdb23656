#pragma once
// Table areas for the area tests, made as the area tool leaves them. Header only: it needs the
// layout library, which only the test programs that include it link.
#include <memory>
#include <vector>

#include "layout/tables/area_edits.h"
#include "model/page_area.h"

// Gives the area rules along its four sides, as its border rules, and builds its table.
inline void GiveOutlineRules(CPageArea& area) {
  const RectF r = area.rect;
  AddAreaRuleLine(area, r.x, r.y, r.width, 1);
  AddAreaRuleLine(area, r.x, r.y + r.height, r.width, 1);
  AddAreaRuleLine(area, r.x, r.y, 1, r.height);
  AddAreaRuleLine(area, r.x + r.width, r.y, 1, r.height);
  area.topRule = area.hRules.front().get();
  area.bottomRule = area.hRules.back().get();
  area.leftRule = area.vRules.front().get();
  area.rightRule = area.vRules.back().get();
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
  area->topRule = area->hRules.empty() ? nullptr : area->hRules.front().get();
  area->bottomRule = area->hRules.empty() ? nullptr : area->hRules.back().get();
  area->leftRule = area->vRules.empty() ? nullptr : area->vRules.front().get();
  area->rightRule = area->vRules.empty() ? nullptr : area->vRules.back().get();
  RebuildAreaTable(*area);
  return area;
}
