// The area tool's state machine. A left press decides what the following drag does: draw a new
// rectangle, move or resize the current area, drag a grabbed grid boundary, or widen a cell
// selection; the release commits it. In the line modes each press acts at once. Hit tests work in
// whole points, as the areas are drawn and stored. Areas are looked up again in their page's list
// before every use (see AreaRef), so removing an area elsewhere never leaves the tool pointing at
// freed memory.
#include "preview/area_tool.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the side of the square around a corner that grabs it.
constexpr int kCornerGrab = 4;
// Half the width of the strip along an edge that grabs it.
constexpr int kEdgeGrab = 3;
// How far outside its rectangle an area still answers the pointer.
constexpr int kAreaReach = 4;
// A line may be added only this far inside the table's border rules.
constexpr float kLineInset = 3.5f;
// A new rectangle narrower or lower than this is dropped as a click.
constexpr float kMinNewArea = 10;
// Split selections are taken again from points this far inside the former range.
constexpr float kSplitReselectInset = 3.6f;
// Page points are clamped here before they become whole points (a page is never this large).
constexpr float kCoordinateLimit = 1.0e6f;

// Fractions are cut toward zero, so 12.9 gives 12 and -0.5 gives 0. NaN and infinities become 0,
// and the clamp comes before the cast because casting a float that does not fit an int is
// undefined.
int Whole(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::trunc(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

// Left and top inclusive, right and bottom exclusive.
bool InBox(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

// The points may be any two opposite corners, so width and height never come out negative. With
// the anchor at (100, 50) and the pointer at (80, 70) the result is x 80, y 50, 20 wide and 20
// high, which lets a resize cross over its anchor.
RectF RectFromTwoPoints(PagePoint a, PagePoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

// Hit codes name sides of the unrotated page. On a page turned by 90 or 270 degrees its left edge
// runs horizontally on the screen and the diagonals swap, so the opposite cursor of each pair is
// taken.
AreaCursor SizingCursor(AreaHitCode code, bool upright) {
  switch (code) {
    case AreaHitCode::kTopLeft:
    case AreaHitCode::kBottomRight: return upright ? AreaCursor::kSizeNWSE : AreaCursor::kSizeNESW;
    case AreaHitCode::kBottomLeft:
    case AreaHitCode::kTopRight: return upright ? AreaCursor::kSizeNESW : AreaCursor::kSizeNWSE;
    case AreaHitCode::kLeft:
    case AreaHitCode::kRight: return upright ? AreaCursor::kSizeWE : AreaCursor::kSizeNS;
    case AreaHitCode::kTop:
    case AreaHitCode::kBottom: return upright ? AreaCursor::kSizeNS : AreaCursor::kSizeWE;
    case AreaHitCode::kInside: return AreaCursor::kSizeAll;
    case AreaHitCode::kOutside: break;
  }
  return AreaCursor::kArrow;
}

// Whether a line across `at` may be added: the border rules exist and `at` lies inside them by
// the inset.
bool InsideBorders(const CPageArea& area, bool rows, float at) {
  const DrawItem* first = rows ? area.topRule : area.leftRule;
  const DrawItem* last = rows ? area.bottomRule : area.rightRule;
  // Without both rules there is no range to test. With rules at 100 and 200 a line may stand from
  // 103.5 to 196.5; rules less than 7 points apart leave no room for one.
  if (first == nullptr || last == nullptr) return false;
  const float from = rows ? first->ruleRect.y : first->ruleRect.x;
  const float to = rows ? last->ruleRect.y : last->ruleRect.x;
  return at >= from + kLineInset && at <= to - kLineInset;
}

}  // namespace

// The first match wins: corners, then edges, then the inside, so a corner is not taken for one of
// its edges. The grab is the distance from the pointer to the edge, added again while dragging so
// that the edge does not jump; the anchor is the corner that stays. For x 100, y 50, 200 by 100, a
// press at (298, 100) hits the right edge with grab 2 and anchor (100, 50); dragging to x 320 puts
// the edge at 322 and makes the width 222.
AreaHit HitTestArea(const CPageArea& area, PagePoint point) {
  const float x = area.rect.x;
  const float y = area.rect.y;
  const float w = area.rect.width;
  const float h = area.rect.height;
  const int px = Whole(point.x);
  const int py = Whole(point.y);
  const int left = Whole(x);
  const int top = Whole(y);
  const int right = Whole(x + w);
  const int bottom = Whole(y + h);
  auto corner = [&](int cx, int cy) {
    return InBox(px, py, cx - kCornerGrab, cy - kCornerGrab, cx + kCornerGrab, cy + kCornerGrab);
  };
  auto vertical = [&](int ex) {
    // The min and max keep the strip from being empty if the rectangle has a negative height.
    return InBox(px, py, ex - kEdgeGrab, std::min(top, bottom), ex + kEdgeGrab,
                 std::max(top, bottom));
  };
  auto horizontal = [&](int ey) {
    return InBox(px, py, std::min(left, right), ey - kEdgeGrab, std::max(left, right),
                 ey + kEdgeGrab);
  };
  AreaHit hit;
  const PagePoint topLeft{x, y};
  const PagePoint bottomRight{x + w, y + h};
  if (corner(left, top)) {
    hit = {AreaHitCode::kTopLeft, {x - point.x, y - point.y}, bottomRight};
  } else if (corner(left, bottom)) {
    hit = {AreaHitCode::kBottomLeft, {x - point.x, y + h - point.y}, {x + w, y}};
  } else if (corner(right, top)) {
    hit = {AreaHitCode::kTopRight, {x + w - point.x, y - point.y}, {x, y + h}};
  } else if (corner(right, bottom)) {
    hit = {AreaHitCode::kBottomRight, {x + w - point.x, y + h - point.y}, topLeft};
  } else if (vertical(left)) {
    hit = {AreaHitCode::kLeft, {x - point.x, 0}, bottomRight};
  } else if (horizontal(top)) {
    hit = {AreaHitCode::kTop, {0, y - point.y}, bottomRight};
  } else if (vertical(right)) {
    hit = {AreaHitCode::kRight, {x + w - point.x, 0}, topLeft};
  } else if (horizontal(bottom)) {
    hit = {AreaHitCode::kBottom, {0, y + h - point.y}, topLeft};
  } else if (InBox(px, py, left, top, right, bottom)) {
    // Grab and anchor stay at their defaults here, since neither a move nor a cell selection reads
    // them.
    hit.code = AreaHitCode::kInside;
  }
  return hit;
}

// Only the address is compared, so a destroyed area is not read. A reference that is no longer
// found is emptied in place, and later calls return null without searching the list again.
CPageArea* CAreaTool::Resolve(AreaRef& ref) {
  if (ref.area == nullptr) return nullptr;
  const AreaList* list = ref.page >= 1 ? host_.PageAreas(ref.page) : nullptr;
  const auto holds = [&ref](const std::unique_ptr<CPageArea>& area) {
    return area.get() == ref.area;
  };
  if (list == nullptr || std::none_of(list->begin(), list->end(), holds)) {
    ref = {};
    return nullptr;
  }
  return ref.area;
}

CPageArea* CAreaTool::CurrentArea() { return Resolve(current_); }
CPageArea* CAreaTool::HoverTableArea() { return Resolve(hoverTable_); }

CPageArea* CAreaTool::SelectionArea() {
  CPageArea* area = Resolve(selectionArea_);
  // The selection holds cells and a pointer of its own, so it has to go together with the area it
  // was made in.
  if (area == nullptr) selection_.Clear();
  return area;
}

const AreaCellSelection& CAreaTool::Selection() {
  // Called for its side effect: it empties the selection if the area has gone, before the caller
  // sees it.
  SelectionArea();
  return selection_;
}

bool CAreaTool::SelectionHasSpannedCell() {
  return SelectionArea() != nullptr && selection_.HasSpannedCell();
}

void CAreaTool::ClearSelection() {
  selection_.Clear();
  selectionArea_ = {};
}

bool CAreaTool::DrawingNewRect(RectF& rect, int& page, AreaKind& kind) const {
  // The outputs are written only on success. A press alone shows nothing, because its rectangle is
  // still empty until the first drag event sets moved_.
  if (!drawingNew_ || !moved_) return false;
  rect = drawnRect_;
  page = drawnPage_;
  kind = drawnKind_;
  return true;
}

bool CAreaTool::DraggedRule(bool& isRow, ViewPoint& point) const {
  // A const method cannot call Resolve, so the area is merely compared with null here and not
  // dereferenced.
  if (!onRule_ || !moved_ || grabbedIndex_ < 0 || grabbedArea_.area == nullptr) return false;
  isRow = grabbedIsRow_;
  point = ruleDrag_;
  return true;
}

CPageArea* CAreaTool::AreaAtPoint(int page, PagePoint point) {
  AreaList* list = host_.PageAreas(page);
  if (list == nullptr) return nullptr;
  const int px = Whole(point.x);
  const int py = Whole(point.y);
  // Where areas overlap, the first one in the list gets the pointer. The reach equals the corner
  // grab, so a press slightly outside a corner still finds its area: with x at 100, whole points
  // from 96 on count.
  for (const std::unique_ptr<CPageArea>& owned : *list) {
    CPageArea* area = owned.get();
    if (area == nullptr) continue;
    const int x = Whole(area->rect.x);
    const int y = Whole(area->rect.y);
    const int w = Whole(area->rect.width);
    const int h = Whole(area->rect.height);
    if (InBox(px, py, x - kAreaReach, y - kAreaReach, x + w + kAreaReach, y + h + kAreaReach))
      return area;
  }
  return nullptr;
}

void CAreaTool::HoverCursor(int page, PagePoint point, CPageArea* area) {
  const bool upright = Upright(page);
  CPageArea* table = area != nullptr && area->kind == kAreaTable ? area : nullptr;
  // Row and column lines are meant in page directions; an index of 1 or more is a boundary that
  // can be edited, anything lower counts as no hit.
  const bool rowLine = table && FindAreaRowLine(*table, point.x, point.y) >= 1;
  const bool columnLine = table && FindAreaColumnLine(*table, point.x, point.y) >= 1;
  AreaCursor cursor = AreaCursor::kArrow;
  switch (mode_) {
    case AreaToolMode::kEditTable:
    case AreaToolMode::kMarkImage: {
      if (area == nullptr) {
        cursor = AreaCursor::kCross;
        break;
      }
      const AreaHitCode code = HitTestArea(*area, point).code;
      // Near its border a table area is resized, so the rule cursors apply only well inside it.
      // Inside a table but off the rules the arrow stays, as a drag there selects cells.
      if (table == nullptr || code != AreaHitCode::kInside) {
        cursor = SizingCursor(code, upright);
      } else if (upright ? columnLine : rowLine) {
        cursor = AreaCursor::kSizeWE;
        onRule_ = true;
      } else if (upright ? rowLine : columnLine) {
        cursor = AreaCursor::kSizeNS;
        onRule_ = true;
      }
      break;
    }
    case AreaToolMode::kAddRow:
    case AreaToolMode::kAddColumn: {
      // Translates the screen direction of the mode to the page. On a page turned by 90 degrees
      // kAddRow makes this false, so a line that is horizontal on the screen becomes a column
      // boundary.
      const bool rows = (mode_ == AreaToolMode::kAddRow) == upright;
      cursor = AreaCursor::kNo;
      if (table == nullptr) break;
      // A press on an existing boundary removes it even in the add modes, so the cursor announces
      // that.
      if (rows ? rowLine : columnLine) {
        cursor = AreaCursor::kRemove;
        onRule_ = true;
      } else if (InsideBorders(*table, rows, rows ? point.y : point.x)) {
        cursor = AreaCursor::kHand;
      }
      break;
    }
    case AreaToolMode::kRemoveLine:
      if (rowLine || columnLine) {
        cursor = AreaCursor::kRemove;
        onRule_ = true;
      }
      break;
  }
  host_.SetCursor(cursor);
}

bool CAreaTool::OnMouseHover(ViewPoint point) {
  hoverPoint_ = point;
  // HoverCursor only ever sets this flag, so it must be cleared before the pointer is judged anew.
  onRule_ = false;
  const int page = host_.PageAtViewPoint(point);
  if (page == 0) return false;
  const PagePoint at = host_.ViewToPage(point, page);
  CPageArea* area = AreaAtPoint(page, at);
  // Must be read before hoverTable_ is overwritten below, or leaving a table could not be noticed.
  CPageArea* before = HoverTableArea();
  CPageArea* table = area != nullptr && area->kind == kAreaTable ? area : nullptr;
  hoverTable_ = RefOf(table);
  bool repaint = before != nullptr && before != table;
  const bool lineMode = mode_ == AreaToolMode::kAddRow || mode_ == AreaToolMode::kAddColumn;
  // In the add modes a repaint is asked for on every move over a table, not just when the table
  // under the pointer changes.
  if (lineMode && table != nullptr) repaint = true;
  HoverCursor(page, at, area);
  return repaint;
}

// The caller has checked that the table is not null. The rule lines are edited first and the table
// is rebuilt from them afterwards; a press that hits neither a boundary nor a permitted place
// changes nothing and returns false.
bool CAreaTool::PressLineMode(int page, PagePoint point, CPageArea* table) {
  const bool upright = Upright(page);
  bool changed = false;
  if (mode_ == AreaToolMode::kRemoveLine) {
    const int column = FindAreaColumnLine(*table, point.x, point.y);
    const int row = FindAreaRowLine(*table, point.x, point.y);
    // At a crossing the boundary that runs vertically on the screen goes.
    const bool columnFirst = upright ? column >= 1 : row < 1;
    // On an upright page a column hit wins over a row hit; on a turned page the column is taken
    // only if no row was hit. If the column is not taken, the row is tried next.
    if (columnFirst && column >= 1) {
      RemoveAreaColumnLine(*table, column);
      changed = true;
    } else if (row >= 1) {
      RemoveAreaRowLine(*table, row);
      changed = true;
    }
  } else {
    const bool rows = (mode_ == AreaToolMode::kAddRow) == upright;
    const int index = rows ? FindAreaRowLine(*table, point.x, point.y)
                           : FindAreaColumnLine(*table, point.x, point.y);
    const RectF& r = table->rect;
    // The add modes work as a toggle: pressing on a boundary takes it away, pressing elsewhere
    // inside the borders adds a rule across the full width or height of the area.
    if (index >= 1) {
      if (rows)
        RemoveAreaRowLine(*table, index);
      else
        RemoveAreaColumnLine(*table, index);
      changed = true;
    } else if (InsideBorders(*table, rows, rows ? point.y : point.x)) {
      if (rows)
        AddAreaRuleLine(*table, r.x, point.y, r.width, 1.0f);
      else
        AddAreaRuleLine(*table, point.x, r.y, 1.0f, r.height);
      changed = true;
    }
  }
  if (!changed) return false;
  // The rebuild has to follow the edit of the rules, and the selection is dropped because its row
  // and column numbers belong to the former grid.
  RebuildAreaTable(*table);
  ClearSelection();
  AfterEditNotice();
  return true;
}

bool CAreaTool::TakeAreaUnderPointer(CPageArea* area, CurrentAreaPress press) {
  if (area != nullptr) {
    // Leaves before hoverTable_ is touched, so a right press on the current area keeps its state
    // as it was.
    if (press == CurrentAreaPress::kKeep && area == CurrentArea()) return false;
    current_ = RefOf(area);
    hoverTable_ = RefOf(area->kind == kAreaTable ? area : nullptr);
    return true;
  }
  ClearSelection();
  hoverTable_ = {};
  // Asked before current_ is emptied; a repaint is needed only if a current area disappears.
  const bool hadCurrent = CurrentArea() != nullptr;
  current_ = {};
  return hadCurrent;
}

// Tries the possible actions in a fixed order: line modes act and return, then a boundary inside
// the table is grabbed, then a cell selection starts or the current area is taken for editing, and
// last a new rectangle begins. In table and picture mode nothing is changed in the page's areas
// until the drag or the release.
bool CAreaTool::OnLButtonDown(ViewPoint point) {
  // Each press decides anew what the drag does; nothing of an earlier click carries over.
  moved_ = false;
  editingCurrent_ = false;
  drawingNew_ = false;
  const int page = host_.PageAtViewPoint(point);
  if (page == 0) return false;
  const PagePoint at = host_.ViewToPage(point, page);
  press_ = at;
  // This also sets the hover table, which the next lines and DragTo rely on.
  const bool repaint = TakeAreaUnderPointer(AreaAtPoint(page, at), CurrentAreaPress::kTakeAgain);
  CPageArea* table = HoverTableArea();
  if (mode_ == AreaToolMode::kAddRow || mode_ == AreaToolMode::kAddColumn ||
      mode_ == AreaToolMode::kRemoveLine) {
    if (table == nullptr) return repaint;
    // The call stands on the left of the || because it does the edit; the other way round a
    // pending repaint would skip it.
    return PressLineMode(page, at, table) || repaint;
  }
  onRule_ = false;
  grabbedIndex_ = -1;
  grabbedArea_ = {};
  // Presses on the border are left to the resize further down, even where a boundary runs close to
  // it.
  if (table != nullptr && HitTestArea(*table, at).code == AreaHitCode::kInside) {
    const bool upright = Upright(page);
    const int column = FindAreaColumnLine(*table, at.x, at.y);
    const int row = FindAreaRowLine(*table, at.x, at.y);
    // Upright pages try columns first, turned pages rows.
    const bool columnFirst = upright ? column >= 1 : row < 1;
    if (columnFirst && column >= 1) {
      grabbedIndex_ = column;
      grabbedIsRow_ = false;
    } else if (row >= 1) {
      grabbedIndex_ = row;
      grabbedIsRow_ = true;
    }
    // Returning here leaves editingCurrent_ and drawingNew_ false, so the drag moves just the
    // boundary and not the area around it.
    if (grabbedIndex_ >= 1) {
      onRule_ = true;
      grabbedArea_ = RefOf(table);
      ruleDrag_ = point;
      ApplySelectionButtons();
      return true;
    }
    selection_.Clear();
    // With start and end at the same point the pressed cell is selected at once; DragTo then moves
    // the end alone.
    selection_.startX = selection_.endX = at.x;
    selection_.startY = selection_.endY = at.y;
    selection_.area = table;
    selectionArea_ = RefOf(table);
    SelectAreaCells(*table, selection_);
  }
  if (CPageArea* current = CurrentArea()) {
    pressHit_ = HitTestArea(*current, at);
    // The reach of AreaAtPoint is one point wider than the edge strip. With the left edge at 100,
    // a press at x 96 halfway down finds the area but hits nothing on it, so a new rectangle
    // starts there.
    if (pressHit_.code != AreaHitCode::kOutside) {
      editingCurrent_ = true;
      drawingNew_ = false;
      ApplySelectionButtons();
      return true;
    }
  }
  pressHit_ = {};
  current_ = {};
  drawingNew_ = true;
  drawnRect_ = {at.x, at.y, 0, 0};
  drawnPage_ = page;
  drawnKind_ = mode_ == AreaToolMode::kMarkImage ? kAreaImage : kAreaTable;
  host_.SetCursor(AreaCursor::kCross);
  ApplySelectionButtons();
  return true;
}

// Works in two stages: first the boundary or the cell selection follows the pointer, then the
// current area or the new rectangle is changed. Both a boundary drag and a cell selection pass
// through the second stage without altering a table area.
bool CAreaTool::DragTo(int page, PagePoint at, ViewPoint view, AreaDrag drag) {
  bool repaint = false;
  if (CPageArea* table = HoverTableArea()) {
    if (onRule_ && grabbedIndex_ >= 1) {
      ruleDrag_ = view;
      // The selection grows only while the pointer is within the table's rectangle; outside it the
      // last end point stays in force.
      repaint = true;
    } else if (pressHit_.code == AreaHitCode::kInside && SelectionArea() == table &&
               at.x >= table->rect.x && at.x <= RightOf(table->rect) && at.y >= table->rect.y &&
               at.y <= BottomOf(table->rect)) {
      selection_.endX = at.x;
      selection_.endY = at.y;
      SelectAreaCells(*table, selection_);
      repaint = true;
    }
  }
  if (!drawingNew_) {
    CPageArea* current = CurrentArea();
    // Coordinates of another page would have no meaning for this area, so a pointer that strays to
    // a neighbouring page leaves it unchanged.
    if (drag == AreaDrag::kTrackOnly || current == nullptr || current->page != page ||
        !editingCurrent_)
      return repaint;
    const RectF r = current->rect;
    const PagePoint g = pressHit_.grab;
    switch (pressHit_.code) {
      case AreaHitCode::kInside:
        // Dragging inside a table area selects cells; picture areas move by whole points.
        if (current->kind == kAreaImage) {
          current->rect.x += static_cast<float>(Whole(at.x - press_.x));
          current->rect.y += static_cast<float>(Whole(at.y - press_.y));
          // The reference point follows the pointer, so the next event adds its own step and not
          // the whole way since the press.
          press_ = at;
          repaint = true;
        }
        return repaint;
      // For an edge the second point takes its other coordinate from the present rectangle, so one
      // dimension changes and the other stays. The anchor was fixed at the press and stays valid
      // even when the edge is dragged past it.
      case AreaHitCode::kLeft:
        current->rect = RectFromTwoPoints(pressHit_.anchor, {at.x + g.x, r.y});
        break;
      case AreaHitCode::kTop:
        current->rect = RectFromTwoPoints(pressHit_.anchor, {r.x, at.y + g.y});
        break;
      case AreaHitCode::kBottom:
        current->rect = RectFromTwoPoints(pressHit_.anchor, {r.x + r.width, at.y + g.y});
        break;
      case AreaHitCode::kRight:
        current->rect = RectFromTwoPoints(pressHit_.anchor, {at.x + g.x, r.y + r.height});
        break;
      case AreaHitCode::kOutside: return repaint;
      // The remaining codes are the four corners, where both coordinates follow the pointer.
      default: current->rect = RectFromTwoPoints(pressHit_.anchor, {at.x + g.x, at.y + g.y}); break;
    }
    return true;
  }
  // The new rectangle belongs to the page it was begun on and keeps its last size while the
  // pointer is over another one.
  if (drawnPage_ == page) {
    drawnRect_ = RectFromTwoPoints(at, press_);
    repaint = true;
  }
  return repaint;
}

bool CAreaTool::OnMouseDrag(ViewPoint point) {
  // Relies on the numbering of AreaToolMode: the line modes have the values from kAddRow upward
  // and know no drag.
  if (static_cast<int>(mode_) >= static_cast<int>(AreaToolMode::kAddRow)) return false;
  // Set before the page is looked up, so a drag that runs beside the pages still counts as a move
  // at the release.
  moved_ = true;
  const int page = host_.PageAtViewPoint(point);
  if (page == 0) return false;
  const bool repaint = DragTo(page, host_.ViewToPage(point, page), point, AreaDrag::kMoveAreas);
  ApplySelectionButtons();
  return repaint;
}

// Leaves moved_ and the buttons as they are, so scrolling alone does not turn a press into a drag.
bool CAreaTool::TrackDrag(ViewPoint point) {
  if (static_cast<int>(mode_) >= static_cast<int>(AreaToolMode::kAddRow)) return false;
  const int page = host_.PageAtViewPoint(point);
  if (page == 0) return false;
  return DragTo(page, host_.ViewToPage(point, page), point, AreaDrag::kTrackOnly);
}

// The caller has made sure that the point lies on a page. The drag state is cleared even if the
// area has gone in the meantime.
void CAreaTool::ReleaseRule(ViewPoint point) {
  const int page = host_.PageAtViewPoint(point);
  const PagePoint at = host_.ViewToPage(point, page);
  if (CPageArea* area = Resolve(grabbedArea_)) {
    if (grabbedIsRow_)
      MoveAreaRowLine(*area, grabbedIndex_, at.y);
    else
      MoveAreaColumnLine(*area, grabbedIndex_, at.x);
    RebuildAreaTable(*area);
    // The rebuilt grid may no longer fit the selected cells; a selection in another area is
    // unaffected and stays.
    if (SelectionArea() == area) ClearSelection();
  }
  onRule_ = false;
  grabbedIndex_ = -1;
  grabbedArea_ = {};
  moved_ = false;
  AfterEditNotice();
}

void CAreaTool::ReleaseNewRect() {
  drawingNew_ = false;
  // Either side being too short is enough: 9 by 200 is dropped, 10 by 10 is kept.
  if (drawnRect_.width < kMinNewArea || drawnRect_.height < kMinNewArea) {
    drawnRect_.width = drawnRect_.height = 0;
    return;
  }
  auto area = std::make_unique<CPageArea>();
  area->rect = drawnRect_;
  area->page = drawnPage_;
  area->kind = drawnKind_;
  CPageArea* added = host_.AddPageArea(std::move(area));
  // Ownership has passed to the host, so from here on only the returned pointer may be used; null
  // means there was no file to take the area.
  if (added == nullptr) return;
  current_ = RefOf(added);
  if (added->kind == kAreaTable) {
    // A picture area has no grid and needs no analysis. The question follows because this grid
    // comes from the borders while the tool is set to another method.
    host_.AnalyzeTableArea(*added, AreaAnalysis::kByBorders);
    if (!borderMethod_) host_.AskSwitchToBorderMethod();
  }
}

bool CAreaTool::OnLButtonUp(ViewPoint point) {
  // A click without a drag has done its work at the press. Clearing moved_ also keeps a rectangle
  // that was begun but not drawn from being shown.
  if (static_cast<int>(mode_) >= static_cast<int>(AreaToolMode::kAddRow) || !moved_) {
    moved_ = false;
    return false;
  }
  bool repaint = true;
  if (onRule_ && grabbedIndex_ >= 1) {
    if (host_.PageAtViewPoint(point) == 0) return false;  // the release is ignored
    ReleaseRule(point);
  } else if (!drawingNew_) {
    CPageArea* current = CurrentArea();
    const bool resized =
        pressHit_.code != AreaHitCode::kOutside && pressHit_.code != AreaHitCode::kInside;
    // A cell selection or a moved picture also ends here but must not trigger an analysis, which
    // would replace the grid; hence the test for a resized table area.
    if (editingCurrent_ && resized && current != nullptr && current->kind == kAreaTable) {
      // A resized table area takes the rules the page has inside its new rectangle.
      host_.AnalyzeTableArea(*current, AreaAnalysis::kByBorders);
      if (SelectionArea() == HoverTableArea()) ClearSelection();
      if (!borderMethod_) host_.AskSwitchToBorderMethod();
    }
    editingCurrent_ = false;
    host_.SetCursor(AreaCursor::kArrow);
  } else {
    ReleaseNewRect();
  }
  moved_ = false;
  ApplySelectionButtons();
  return repaint;
}

bool CAreaTool::OnRButtonDown(ViewPoint point) {
  moved_ = false;
  const int page = host_.PageAtViewPoint(point);
  if (page == 0) return false;
  const PagePoint at = host_.ViewToPage(point, page);
  press_ = at;
  // Keeping the current area leaves its cell selection in place, so the context menu can offer to
  // merge or split it. A press beside the areas drops both.
  const bool repaint = TakeAreaUnderPointer(AreaAtPoint(page, at), CurrentAreaPress::kKeep);
  ApplySelectionButtons();
  return repaint;
}

void CAreaTool::MergeSelectedCells() {
  CPageArea* area = SelectionArea();
  if (area == nullptr) return;
  const AreaCellSelection& s = selection_;
  // A single cell has nothing to merge with. Row 2 with columns 1 to 3 goes on; row 2 with column
  // 3 alone returns here.
  if (s.firstRow >= s.lastRow && s.firstCol >= s.lastCol) return;
  MergeAreaCells(*area, s);
  RebuildAreaTable(*area);
  // The start and end points are unchanged, so taking the selection again finds the cells of the
  // rebuilt table under the same range.
  SelectAreaCells(*area, selection_);
  host_.EnableButton(AreaButton::kSplitCells, selection_.HasSpannedCell());
  host_.EnableButton(AreaButton::kMergeCells, false);
  AfterEditNotice();
}

void CAreaTool::SplitSelectedCells() {
  CPageArea* area = SelectionArea();
  if (area == nullptr || area->table == nullptr || !selection_.IsComplete()) return;
  const nsPDFData::CLogicTable& before = *area->table;
  // A copy, because selection_ is refilled below while the split still needs the former range.
  const AreaCellSelection s = selection_;
  // Cell numbers start at 1, and cell n lies between bounds n - 1 and n, so the last number must
  // itself be a valid index into the bounds. A negative one becomes huge in the cast and is
  // refused too.
  if (s.firstRow < 1 || s.firstCol < 1 ||
      static_cast<std::size_t>(s.lastRow) >= before.rowBounds.size() ||
      static_cast<std::size_t>(s.lastCol) >= before.colBounds.size())
    return;
  // Both points are taken before the split, as the rebuild may replace the table that `before`
  // refers to. The inset keeps them off the boundaries: with column bounds 0, 50, 100 and 150,
  // columns 2 to 3 give x 53.6 and 146.4.
  const PagePoint start{before.colBounds[s.firstCol - 1] + kSplitReselectInset,
                        before.rowBounds[s.firstRow - 1] + kSplitReselectInset};
  const PagePoint end{before.colBounds[s.lastCol] - kSplitReselectInset,
                      before.rowBounds[s.lastRow] - kSplitReselectInset};
  SplitAreaCells(*area, s);
  RebuildAreaTable(*area);
  // The old cells are emptied and the range is found again from the two points, so it covers the
  // cells the split has produced.
  selection_.cells.clear();
  selection_.startX = start.x;
  selection_.startY = start.y;
  selection_.endX = end.x;
  selection_.endY = end.y;
  SelectAreaCells(*area, selection_);
  host_.EnableButton(AreaButton::kMergeCells, selection_.cells.size() >= 2);
  host_.EnableButton(AreaButton::kSplitCells, false);
  AfterEditNotice();
}

void CAreaTool::AfterEditNotice() {
  // At most one message appears per edit: the tips come first, and the question is asked only when
  // they are switched off.
  if (showTips_)
    host_.ShowModifyTips();
  else if (!borderMethod_)
    host_.AskSwitchToBorderMethod();
}

void CAreaTool::ApplySelectionButtons() {
  // Resolving the area first empties a selection whose area has gone, so the counts below are not
  // taken from stale cells. Deleting depends on the current area instead, which may also be a
  // picture.
  const bool selected = SelectionArea() != nullptr;
  host_.EnableButton(AreaButton::kMergeCells, selected && selection_.cells.size() >= 2);
  host_.EnableButton(AreaButton::kSplitCells, selected && selection_.HasSpannedCell());
  host_.EnableButton(AreaButton::kDeleteGrid, CurrentArea() != nullptr);
}

void CAreaTool::UpdateButtons() {
  host_.ShowButton(AreaButton::kRotateLeft, false);
  host_.ShowButton(AreaButton::kRotateRight, false);
  ApplySelectionButtons();
}

void CAreaTool::DisableAllButtons() {
  for (AreaButton b : {AreaButton::kDeleteGrid, AreaButton::kRecognizeTable,
                       AreaButton::kRotateLeft, AreaButton::kRotateRight, AreaButton::kDrawTable,
                       AreaButton::kAddHoriLine, AreaButton::kAddVertLine, AreaButton::kDeleteLine,
                       AreaButton::kDrawImage, AreaButton::kMergeCells, AreaButton::kSplitCells})
    host_.EnableButton(b, false);
}

void CAreaTool::SetReadOnly(bool readOnly) {
  if (readOnly) {
    DisableAllButtons();
    // Without a current area, a hit or a selection, no edit begun before can go on in a read-only
    // file.
    current_ = {};
    pressHit_ = {};
    ClearSelection();
    return;
  }
  // kDeleteGrid is left out on purpose of its condition: ApplySelectionButtons enables it once
  // there is a current area. Merging and splitting likewise wait for a selection.
  for (AreaButton b : {AreaButton::kRecognizeTable, AreaButton::kRotateLeft,
                       AreaButton::kRotateRight, AreaButton::kDrawTable, AreaButton::kAddHoriLine,
                       AreaButton::kAddVertLine, AreaButton::kDeleteLine, AreaButton::kDrawImage})
    host_.EnableButton(b, true);
  host_.EnableButton(AreaButton::kMergeCells, false);
  host_.EnableButton(AreaButton::kSplitCells, false);
}

// The mode and the tips and border settings survive, since they belong to the user's choice and
// not to an area.
void CAreaTool::Reset() {
  ClearSelection();
  current_ = {};
  hoverTable_ = {};
  grabbedArea_ = {};
  grabbedIndex_ = -1;
  onRule_ = false;
  moved_ = false;
  editingCurrent_ = false;
  drawingNew_ = false;
  pressHit_ = {};
}

// To be called before the area is destroyed: references are matched by address, and a later area
// could be given the same one. The pointer is compared but not dereferenced.
void CAreaTool::Forget(const CPageArea* area) {
  if (area == nullptr) return;
  if (current_.area == area) current_ = {};
  if (hoverTable_.area == area) hoverTable_ = {};
  // A boundary drag cannot outlive its area, so the index and the rule flag go with the reference.
  if (grabbedArea_.area == area) {
    grabbedArea_ = {};
    grabbedIndex_ = -1;
    onRule_ = false;
  }
  if (selectionArea_.area == area) ClearSelection();
}

AreaContextMenu CAreaTool::PrepareContextMenu(ViewPoint point) {
  AreaContextMenu menu;
  menu.splitCells = SelectionHasSpannedCell();
  menu.mergeCells = SelectionArea() != nullptr && selection_.cells.size() >= 2;
  const int page = host_.PageAtViewPoint(point);
  if (page != 0) {
    const PagePoint at = host_.ViewToPage(point, page);
    CPageArea* area = AreaAtPoint(page, at);
    // Applying a row or column is offered only on pages at 0 or 180 degrees and over an area that
    // has a table.
    if (area != nullptr && Upright(page) && area->table != nullptr) {
      const nsPDFData::CLogicTable& t = *area->table;
      const int row = FindAreaRowLine(*area, at.x, at.y);
      const int column = FindAreaColumnLine(*area, at.x, at.y);
      if (row >= 1) {
        menu.applyRow = true;
        // The offset is measured from the table's first boundary, not from the page: with row
        // bounds 100, 120 and 150, boundary 2 gives 50.
        menu.rowOffset = t.rowBounds[row] - t.rowBounds[0];
      }
      if (column >= 1) {
        menu.applyColumn = true;
        menu.columnOffset = t.colBounds[column] - t.colBounds[0];
      }
    }
    menu.page = page;
    const AreaList* list = host_.PageAreas(page);
    menu.saveCurrentPage = list != nullptr && !list->empty();
    menu.applyLayout = true;
  }
  // These entries do not depend on the pointer, so they are filled in even when it is beside the
  // pages.
  menu.saveAllPages = host_.AnyPageHasAreas();
  menu.autoDetectChecked = host_.FileAutoDetect();
  menu.selectedAreaItems = CurrentArea() != nullptr;
  menu.checkedMode = mode_;
  return menu;
}
