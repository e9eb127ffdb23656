#pragma once
// A host for the area tool whose page analysis finds only the area's outline. Header only: it
// needs the preview library, which only the test programs that include it link.
#include <memory>

#include "preview/area_tool.h"
#include "support/area_fixture.h"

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
  void AnalyzeTableArea(CPageArea& area, AreaAnalysis) override {
    ++analyses;
    area.hRules.clear();
    area.vRules.clear();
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
