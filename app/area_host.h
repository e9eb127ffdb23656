#pragma once
// The area tool's host in the main window: every request goes to the selected usable file
// (looked up anew each time, so a file removed from the list is never reached), the page
// geometry comes from the preview, the notices go through the desktop services, and cursors and
// buttons through the window's callbacks. Without a selected usable file every request answers
// the neutral value (page 0, no areas, nothing added).
#include <functional>

#include "app/area_commands.h"
#include "preview/area_analysis.h"

class QWidget;

// The preview's page geometry, in preview pixels and page points.
struct AreaViewGeometry {
  std::function<int(ViewPoint)> pageAt;
  std::function<PagePoint(ViewPoint, int)> viewToPage;
};

class MainWindowAreaHost final : public AreaToolHost {
 public:
  // Rebuilds an area's rules and table from its page by the chosen method (the engine's side);
  // false when the page could not be built, which leaves the area as it was.
  using Analysis = std::function<bool(CFileEntry&, CPageArea&, AreaAnalysis)>;

  MainWindowAreaHost(std::function<CFileEntry*()> selectedEntry, UiServices& ui, QWidget* parent)
      : selectedEntry_(std::move(selectedEntry)), ui_(ui), parent_(parent) {}

  // The tool this host serves (its notices change the tool's flags).
  void SetTool(CAreaTool* tool) { tool_ = tool; }
  void SetGeometry(AreaViewGeometry geometry) { geometry_ = std::move(geometry); }
  void SetAnalysis(Analysis analysis) { analysis_ = std::move(analysis); }
  void SetCursorCallback(std::function<void(AreaCursor)> callback) {
    cursor_ = std::move(callback);
  }
  void SetButtonCallbacks(std::function<void(AreaButton, bool)> enable,
                          std::function<void(AreaButton, bool)> show) {
    enable_ = std::move(enable);
    show_ = std::move(show);
  }

  // The selected file when it is usable, else null.
  CFileEntry* UsableEntry() const;

  int PageAtViewPoint(ViewPoint point) override;
  PagePoint ViewToPage(ViewPoint point, int page) override;
  int PageRotation(int page) override;
  AreaList* PageAreas(int page) override;
  CPageArea* AddPageArea(std::unique_ptr<CPageArea> area) override;
  void AnalyzeTableArea(CPageArea& area, AreaAnalysis analysis) override;
  void ShowModifyTips() override;
  void AskSwitchToBorderMethod() override;
  void SetCursor(AreaCursor cursor) override;
  void EnableButton(AreaButton button, bool enabled) override;
  void ShowButton(AreaButton button, bool shown) override;
  bool FileAutoDetect() override;
  bool AnyPageHasAreas() override;

  // The area commands of the window over the selected file; each does nothing without one.
  void RemoveCurrentArea();
  void ClearAreas();
  void ApplyRowToAllTableAreas(float offset);
  void ApplyColumnToAllTableAreas(float offset);
  void ApplyLayoutToAllPages(int page);

 private:
  std::function<CFileEntry*()> selectedEntry_;
  UiServices& ui_;
  QWidget* parent_;
  CAreaTool* tool_ = nullptr;
  AreaViewGeometry geometry_;
  Analysis analysis_;
  std::function<void(AreaCursor)> cursor_;
  std::function<void(AreaButton, bool)> enable_;
  std::function<void(AreaButton, bool)> show_;
};
