#include "controls/focus_ring.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace {

// Wide enough to be seen at a glance, narrow enough to leave the caption alone.
constexpr int kRingWidth = 2;

}  // namespace

void DrawFocusRing(QPainter& painter, const QWidget& widget, const QRect& area) {
  if (!widget.hasFocus() || area.width() <= kRingWidth * 2 || area.height() <= kRingWidth * 2) {
    return;
  }
  painter.save();
  painter.setClipping(false);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(kFocusRingColor, kRingWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A pen of width 2 straddles its line: the frame is drawn one pixel in from each edge.
  painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
  painter.restore();
}
