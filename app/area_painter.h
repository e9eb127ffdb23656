#pragma once
// Draws the marked areas of one page onto the preview's picture: outlines and fills by kind, the
// grid and rules of table areas, the handles of the current area, the rectangle being drawn, the
// line feedback of the line modes and the cell selection. Geometry comes in page points and goes
// to the widget through the caller's mapping, one end point at a time, so it follows zoom,
// scrolling and the page's rotation.
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <functional>

#include "preview/area_tool.h"

// Converts between one page's points and the widget's pixels.
struct AreaPageMapping {
  std::function<QPointF(PagePoint)> toView;
  std::function<PagePoint(QPoint)> toPage;
};

// Draws `areas` of page `page` (shown at `rotation` degrees) and the tool's feedback on it.
void DrawPageAreas(QPainter& painter, CAreaTool& tool, const AreaList& areas, int page,
                   int rotation, const AreaPageMapping& mapping);
