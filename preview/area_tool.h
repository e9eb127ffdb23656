#pragma once
// The area tool: the editing state machine behind the page preview. The user marks table and
// picture areas, moves and resizes them, adds, moves and removes the rule lines of a table area
// and selects, merges and splits its cells. Everything here works in page points of the unrotated
// page; the window that hosts the tool converts pointer positions, owns the areas (per page, in
// the selected file) and shows cursors, buttons and notices through AreaToolHost. The tool keeps
// no area alive: it remembers areas by page and address and looks them up in their page's list
// before each use, so an area destroyed behind its back is simply gone.
#include <memory>

#include "layout/areas/area_template.h"
#include "layout/tables/area_edits.h"
#include "model/page_model.h"
#include "preview/area_analysis.h"

enum class AreaToolMode : int {
  kEditTable = 1,
  kMarkImage = 2,
  kAddRow = 3,     // a line that runs horizontally on the screen
  kAddColumn = 4,  // a line that runs vertically on the screen
  kRemoveLine = 5,
};

// Where a page point falls on an area.
enum class AreaHitCode : int {
  kOutside = 0,
  kTopLeft = 1,
  kLeft = 2,
  kBottomLeft = 3,
  kTop = 4,
  kInside = 5,
  kBottom = 6,
  kTopRight = 7,
  kRight = 8,
  kBottomRight = 9,
};

enum class AreaCursor {
  kArrow,
  kCross,
  kHand,
  kNo,      // slashed circle
  kRemove,  // the tool's own diagonal cross
  kSizeNWSE,
  kSizeNESW,
  kSizeWE,
  kSizeNS,
  kSizeAll,
};

// The main window's buttons the tool enables and disables.
enum class AreaButton {
  kDeleteGrid,
  kRecognizeTable,
  kRotateLeft,
  kRotateRight,
  kDrawTable,
  kAddHoriLine,
  kAddVertLine,
  kDeleteLine,
  kDrawImage,
  kMergeCells,
  kSplitCells,
};

// What the tool needs of the window around it.
class AreaToolHost {
 public:
  virtual ~AreaToolHost() = default;
  // The 1-based page under a preview point; 0 beside the pages or without a usable file.
  virtual int PageAtViewPoint(ViewPoint point) = 0;
  virtual PagePoint ViewToPage(ViewPoint point, int page) = 0;
  // 0, 90, 180 or 270.
  virtual int PageRotation(int page) = 0;
  // The page's list of areas (owned by the file); null without a usable file.
  virtual AreaList* PageAreas(int page) = 0;
  // Adds a new area to its page (ownership passes); null when there is no usable file.
  virtual CPageArea* AddPageArea(std::unique_ptr<CPageArea> area) = 0;
  // Rebuilds the area's rules and table from the page content by the chosen method.
  virtual void AnalyzeTableArea(CPageArea& area, AreaAnalysis analysis) = 0;
  // The before-editing notice and the question that switches the file to the border method.
  virtual void ShowModifyTips() = 0;
  virtual void AskSwitchToBorderMethod() = 0;
  virtual void SetCursor(AreaCursor cursor) = 0;
  virtual void EnableButton(AreaButton button, bool enabled) = 0;
  virtual void ShowButton(AreaButton button, bool shown) = 0;
  // For the context menu: the file's automatic detection switch and whether any page has areas.
  virtual bool FileAutoDetect() = 0;
  virtual bool AnyPageHasAreas() = 0;
};

// What the preview's context menu shows; the host sets its items from it.
struct AreaContextMenu {
  bool splitCells = false;
  bool mergeCells = false;
  bool applyRow = false;
  bool applyColumn = false;
  bool saveCurrentPage = false;
  bool applyLayout = false;
  bool saveAllPages = false;
  bool selectedAreaItems = false;  // remove, and the three analyses of the selected area
  bool autoDetectChecked = false;  // "Enable auto detection" checked, else "Disable ..."
  AreaToolMode checkedMode = AreaToolMode::kEditTable;
  int page = 0;  // the page under the pointer, 0 for none
  float rowOffset = 0;
  float columnOffset = 0;
};

// The result of a hit test: the code, the grab offset and the anchor of a resize.
struct AreaHit {
  AreaHitCode code = AreaHitCode::kOutside;
  PagePoint grab;
  PagePoint anchor;
};
AreaHit HitTestArea(const CPageArea& area, PagePoint point);

// What a press on the area that is already current does: the left button takes it anew (the
// hover table area with it), the right button keeps it as it is.
enum class CurrentAreaPress { kTakeAgain, kKeep };
// Whether following the pointer may move or resize the current area, or only follows it with a
// grabbed rule, the cell selection or a new rectangle.
enum class AreaDrag { kMoveAreas, kTrackOnly };

class CAreaTool {
 public:
  explicit CAreaTool(AreaToolHost& host) : host_(host) {}

  // Pointer events; each answers whether the preview must be repainted.
  bool OnLButtonDown(ViewPoint point);
  bool OnMouseDrag(ViewPoint point);
  bool OnMouseHover(ViewPoint point);
  bool OnLButtonUp(ViewPoint point);
  bool OnRButtonDown(ViewPoint point);
  // After the view scrolled under a held button: follows the pointer with a grabbed rule, the
  // cell selection or a new rectangle, never moving or resizing an area.
  bool TrackDrag(ViewPoint point);
  AreaContextMenu PrepareContextMenu(ViewPoint point);

  void MergeSelectedCells();
  void SplitSelectedCells();
  void UpdateButtons();
  void SetReadOnly(bool readOnly);
  void DisableAllButtons();
  // Forgets the current area, the selection, the hover area and any drag.
  void Reset();
  // Drops the cell selection (its cells no longer match a grid that was rebuilt).
  void ForgetSelection() { ClearSelection(); }
  // Forgets every reference to an area that is about to be destroyed.
  void Forget(const CPageArea* area);

  void SetMode(AreaToolMode mode) { mode_ = mode; }
  AreaToolMode Mode() const { return mode_; }
  void SetShowTips(bool show) { showTips_ = show; }
  bool ShowTips() const { return showTips_; }
  void SetBorderMethod(bool border) { borderMethod_ = border; }
  bool BorderMethod() const { return borderMethod_; }

  // State read by the drawing; areas come back null once they left their page's list.
  CPageArea* CurrentArea();
  CPageArea* HoverTableArea();
  CPageArea* SelectionArea();
  const AreaCellSelection& Selection();
  bool SelectionHasSpannedCell();
  // The rectangle being drawn, its page and kind, while drawing new after a move.
  bool DrawingNewRect(RectF& rect, int& page, AreaKind& kind) const;
  ViewPoint HoverPoint() const { return hoverPoint_; }
  bool OnRule() const { return onRule_; }
  // The grabbed boundary while it is dragged: its direction and the pointer.
  bool DraggedRule(bool& isRow, ViewPoint& point) const;

 private:
  // An area remembered by its page and address, never dereferenced before it is found again; the
  // page's list owns it, this only points at it.
  struct AreaRef {
    CPageArea* area = nullptr;
    int page = 0;
  };
  CPageArea* Resolve(AreaRef& ref);
  AreaRef RefOf(CPageArea* area) const { return {area, area ? area->page : 0}; }
  CPageArea* AreaAtPoint(int page, PagePoint point);
  // Makes the area under the pointer current (and the hover table area when it is one); over no
  // area drops the current area and the selection. With kKeep an area that is already current
  // changes nothing. True when the preview must be repainted.
  bool TakeAreaUnderPointer(CPageArea* area, CurrentAreaPress press);
  bool Upright(int page) { return host_.PageRotation(page) % 180 == 0; }
  void HoverCursor(int page, PagePoint point, CPageArea* area);
  bool PressLineMode(int page, PagePoint point, CPageArea* table);
  bool DragTo(int page, PagePoint point, ViewPoint view, AreaDrag drag);
  void ReleaseRule(ViewPoint point);
  void ReleaseNewRect();
  void AfterEditNotice();
  void ApplySelectionButtons();
  void ClearSelection();

  AreaToolHost& host_;
  AreaToolMode mode_ = AreaToolMode::kEditTable;
  RectF drawnRect_;
  int drawnPage_ = 0;
  AreaKind drawnKind_ = kAreaTable;
  AreaRef current_;
  PagePoint press_;
  ViewPoint ruleDrag_;
  bool editingCurrent_ = false;
  bool moved_ = false;
  bool drawingNew_ = false;
  bool grabbedIsRow_ = false;
  bool borderMethod_ = true;
  int grabbedIndex_ = -1;
  AreaRef grabbedArea_;
  AreaCellSelection selection_;
  AreaRef selectionArea_;
  AreaHit pressHit_;
  ViewPoint hoverPoint_;
  AreaRef hoverTable_;
  bool onRule_ = false;
  bool showTips_ = true;
};
