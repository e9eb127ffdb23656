// The preview's area drawing. Order: every area of the page (handles only on the current one),
// then the rectangle being drawn, the feedback line of the line modes or of a dragged rule, and
// the cell selection on top. Colours are translucent so the page stays readable under them.
#include "app/area_painter.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace {

// Rules this close to a grid boundary are drawn as part of it.
constexpr float kRuleOnBoundary = 3.5f;
// Lines may be added (and their feedback shown) this far inside the border rules.
constexpr float kLineInset = 3.5f;

// The fourth value is the alpha: 0x19 tints the page by about 10%, the grid's 0x33 by 20% and the
// selection's 0x52 by about 32%, so selected cells still stand out from the fill of their table.
const QColor kImagePen(0x80, 0x00, 0x80, 0xFF);
const QColor kTablePen(0x00, 0x00, 0xFF, 0xFF);
const QColor kGridPen(0x00, 0x00, 0xCC, 0x33);
const QColor kHandlePen(0x4C, 0x4C, 0x4C, 0xFF);
const QColor kFeedbackPen(0x00, 0x4C, 0x80, 0xFF);
const QColor kImageFill(0x80, 0x00, 0x80, 0x19);
const QColor kTableFill(0x00, 0x4C, 0x80, 0x19);
const QColor kSelectionFill(0x00, 0x33, 0x66, 0x52);
const QColor kHandleFill(0xEC, 0xEC, 0xEC, 0xFF);

// The flat cap ends a line exactly at its end points; Qt's default square cap would run half the
// pen's width past them.
QPen Pen(const QColor& color, qreal width = 1) {
  QPen pen(color, width);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

// Holds references only, so it must not outlive the call that made it. At() calls toView
// unchecked; DrawPageAreas tests the mapping before it builds one.
struct Drawing {
  QPainter& painter;
  const AreaPageMapping& map;

  QPointF At(float x, float y) const { return map.toView({x, y}); }
  void Line(const QPen& pen, float x0, float y0, float x1, float y1) const {
    painter.setPen(pen);
    painter.drawLine(At(x0, y0), At(x1, y1));
  }
  // The rectangle between two page points, ordered in the widget.
  QRectF Box(float x0, float y0, float x1, float y1) const {
    // On a turned page the top-left page point need not be the top-left one in the widget. Ends
    // mapped to (200, 50) and (80, 120) give a box at (80, 50), 120 wide and 70 high, never a
    // negative size.
    const QPointF a = At(x0, y0);
    const QPointF b = At(x1, y1);
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  }
};

// Works in widget pixels, so the eight handles keep their size at any zoom. It expects an ordered
// box, as Drawing::Box returns.
void DrawHandles(QPainter& painter, const QRectF& box) {
  const int left = static_cast<int>(box.left());
  const int top = static_cast<int>(box.top());
  const int right = static_cast<int>(box.right());
  const int bottom = static_cast<int>(box.bottom());
  const int mx = left + (right - left) / 2;
  const int my = top + (bottom - top) / 2;
  // Ring and disc boxes by their top-left corners.
  const QPoint rings[] = {{left - 3, top - 3},     {left - 3, bottom - 4}, {right - 4, top - 3},
                          {right - 4, bottom - 4}, {left - 3, my - 4},     {mx - 3, top - 3},
                          {right - 4, my - 3},     {mx - 3, bottom - 4}};
  // The 2-pixel ring on a 6-pixel circle covers radius 2 to 4, and the 4-pixel disc, moved in by
  // (1, 1), fills the hole of radius 2 around the same centre.
  painter.setPen(Pen(kHandlePen, 2));
  painter.setBrush(Qt::NoBrush);
  for (const QPoint& p : rings) painter.drawEllipse(QRect(p, QSize(6, 6)));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kHandleFill);
  for (const QPoint& p : rings) painter.drawEllipse(QRect(p + QPoint(1, 1), QSize(4, 4)));
  painter.setBrush(Qt::NoBrush);
}

// Needs a non-null area.table, which DrawArea checks. Each inner boundary gets a faint line across
// the whole area, then solid stretches where a rule really runs.
void DrawTableGrid(const Drawing& d, const CPageArea& area) {
  const nsPDFData::CLogicTable& t = *area.table;
  const RectF& r = area.rect;
  // The first and last bounds are the area's own outline, so four bounds draw only 1 and 2.
  // Written as i + 1 < size(), the test also holds for an empty vector, where size() - 1 would
  // wrap around.
  for (std::size_t i = 1; i + 1 < t.rowBounds.size(); ++i) {
    const float b = t.rowBounds[i];
    d.Line(Pen(kGridPen), r.x, b, RightOf(r), b);
    for (const std::unique_ptr<DrawItem>& rule : area.hRules) {
      // Stopping here relies on hRules being in ascending y order; a rule out of order behind a
      // later one would not be drawn.
      if (rule->ruleRect.y > b + kRuleOnBoundary) break;
      // The rule is drawn at the boundary, not at its own y, so it covers the faint line. For a
      // boundary at 100, a rule at 97 is drawn at 100, while one at 96.5 is exactly 3.5 away and
      // left out.
      if (std::fabs(rule->ruleRect.y - b) < kRuleOnBoundary)
        d.Line(Pen(kTablePen), rule->ruleRect.x, b, RightOf(rule->ruleRect), b);
    }
  }
  // The same for columns, which needs vRules in ascending x order.
  for (std::size_t i = 1; i + 1 < t.colBounds.size(); ++i) {
    const float b = t.colBounds[i];
    d.Line(Pen(kGridPen), b, r.y, b, BottomOf(r));
    for (const std::unique_ptr<DrawItem>& rule : area.vRules) {
      if (rule->ruleRect.x > b + kRuleOnBoundary) break;
      if (std::fabs(rule->ruleRect.x - b) < kRuleOnBoundary)
        d.Line(Pen(kTablePen), b, rule->ruleRect.y, b, BottomOf(rule->ruleRect));
    }
  }
}

// `area` is null for a rectangle still being drawn, which has no table yet. The handles come last
// so that neither fill nor grid covers them.
void DrawArea(const Drawing& d, const RectF& r, AreaKind kind, const CPageArea* area,
              bool handles) {
  const QRectF box = d.Box(r.x, r.y, RightOf(r), BottomOf(r));
  const bool image = kind == kAreaImage;
  d.painter.setPen(Pen(image ? kImagePen : kTablePen));
  d.painter.drawLine(box.topLeft(), box.topRight());
  d.painter.drawLine(box.topRight(), box.bottomRight());
  d.painter.drawLine(box.bottomRight(), box.bottomLeft());
  d.painter.drawLine(box.bottomLeft(), box.topLeft());
  d.painter.fillRect(box, image ? kImageFill : kTableFill);
  if (area != nullptr && !image && area->table != nullptr) DrawTableGrid(d, *area);
  if (handles) DrawHandles(d.painter, box);
}

// Selected rows and columns count from 1 and include the last one, while the bounds count from 0:
// rows 2 to 3 reach from rowBounds[1] to rowBounds[3].
void DrawCellSelection(const Drawing& d, const CPageArea& area, const AreaCellSelection& s) {
  const nsPDFData::CLogicTable* t = area.table.get();
  // lastRow and lastCol are used as indexes themselves, so they must be below the size. A negative
  // one becomes huge in the cast and is refused as well.
  if (t == nullptr || !s.IsComplete() || s.firstRow < 1 || s.firstCol < 1 ||
      static_cast<std::size_t>(s.lastRow) >= t->rowBounds.size() ||
      static_cast<std::size_t>(s.lastCol) >= t->colBounds.size())
    return;
  const QRectF box =
      d.Box(std::trunc(t->colBounds[s.firstCol - 1]), std::trunc(t->rowBounds[s.firstRow - 1]),
            std::trunc(t->colBounds[s.lastCol]), std::trunc(t->rowBounds[s.lastRow]));
  d.painter.fillRect(box, kSelectionFill);
}

// A line across the border rule `border`'s converted ends, horizontal or vertical on the screen
// as that rule runs, through the widget point `through`.
void LineAcross(const Drawing& d, const DrawItem& border, const QPointF& through, const QPen& pen) {
  const RectF& r = border.ruleRect;
  const QPointF a = d.At(r.x, r.y);
  const QPointF b = d.At(RightOf(r), BottomOf(r));
  d.painter.setPen(pen);
  // The direction is judged after conversion: ends at (50, 100) and (250, 100) give a horizontal
  // line, but the same rule on a page turned by 90 degrees gives a vertical one.
  if (std::fabs(a.y() - b.y()) < std::fabs(a.x() - b.x()))
    d.painter.drawLine(QPointF(a.x(), through.y()), QPointF(b.x(), through.y()));
  else
    d.painter.drawLine(QPointF(through.x(), a.y()), QPointF(through.x(), b.y()));
}

void DrawLineFeedback(const Drawing& d, CAreaTool& tool, const CPageArea& area, bool upright) {
  const AreaToolMode mode = tool.Mode();
  if (mode == AreaToolMode::kRemoveLine) return;
  // The limits below are read from these border rules, and LineAcross takes its ends from the top
  // or left one.
  if (area.topRule == nullptr || area.bottomRule == nullptr || area.leftRule == nullptr ||
      area.rightRule == nullptr)
    return;
  if (mode == AreaToolMode::kAddRow || mode == AreaToolMode::kAddColumn) {
    if (tool.OnRule()) return;
    const ViewPoint hover = tool.HoverPoint();
    const PagePoint at = d.map.toPage(QPoint(hover.x, hover.y));
    // On a page turned by 90 or 270 degrees, a row on the screen is a column of the page. Adding a
    // row there checks the page's x against the left and right rules.
    const bool rows = (mode == AreaToolMode::kAddRow) == upright;
    const float across = rows ? at.y : at.x;
    const float from = rows ? area.topRule->ruleRect.y : area.leftRule->ruleRect.x;
    const float to = rows ? area.bottomRule->ruleRect.y : area.rightRule->ruleRect.x;
    // With borders at 100 and 300, feedback shows from 103.5 to 296.5; an area less than 7 points
    // across shows none.
    if (across < from + kLineInset || across > to - kLineInset) return;
    QPen pen = Pen(kFeedbackPen);
    pen.setDashPattern({3, 2});
    // Mode 3 runs along the top border on an upright page, along the left border on a turned one.
    const DrawItem& border =
        (mode == AreaToolMode::kAddRow) == upright ? *area.topRule : *area.leftRule;
    LineAcross(d, border, QPointF(hover.x, hover.y), pen);
    return;
  }
  bool isRow = false;
  ViewPoint drag;
  if (!tool.DraggedRule(isRow, drag)) return;
  const PagePoint at = d.map.toPage(QPoint(drag.x, drag.y));
  // isRow is compared in page terms, without regard to rotation. A dragged rule may go right up to
  // the borders, with no inset as for added lines.
  if (isRow ? (at.y < area.topRule->ruleRect.y || at.y > area.bottomRule->ruleRect.y)
            : (at.x < area.leftRule->ruleRect.x || at.x > area.rightRule->ruleRect.x))
    return;
  LineAcross(d, isRow ? *area.topRule : *area.leftRule, QPointF(drag.x, drag.y), Pen(kTablePen));
}

}  // namespace

// `areas` is drawn without a page check, so it must hold this page's areas only; the new
// rectangle, hover area and selection are compared with `page` here. save() and restore() give the
// caller back its pen, brush and render hints.
void DrawPageAreas(QPainter& painter, CAreaTool& tool, const AreaList& areas, int page,
                   int rotation, const AreaPageMapping& mapping) {
  // Calling an empty std::function throws, so an incomplete mapping draws nothing.
  if (!mapping.toView || !mapping.toPage) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const Drawing d{painter, mapping};
  CPageArea* current = tool.CurrentArea();
  for (const std::unique_ptr<CPageArea>& area : areas)
    if (area != nullptr) DrawArea(d, area->rect, area->kind, area.get(), area.get() == current);
  RectF drawn;
  int drawnPage = 0;
  AreaKind kind = kAreaTable;
  if (tool.DrawingNewRect(drawn, drawnPage, kind) && drawnPage == page)
    DrawArea(d, drawn, kind, nullptr, false);
  CPageArea* hover = tool.HoverTableArea();
  // 0 and 180 count as upright, 90 and 270 as turned.
  if (hover != nullptr && hover->page == page)
    DrawLineFeedback(d, tool, *hover, rotation % 180 == 0);
  CPageArea* selected = tool.SelectionArea();
  if (selected != nullptr && selected->page == page)
    DrawCellSelection(d, *selected, tool.Selection());
  painter.restore();
}
