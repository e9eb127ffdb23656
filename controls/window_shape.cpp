#include "controls/window_shape.h"

#include <QPainter>

namespace {

// Side of each corner piece of the mask.
constexpr int kCornerSide = 5;

}  // namespace

QRegion WindowShapeFromMask(const QImage& mask, QSize size) {
  const QRect whole(QPoint(0, 0), size);
  if (mask.isNull() || size.isEmpty()) return QRegion(whole);
  // The window's picture: black, with the two corner pieces copied into its top corners. Only
  // the corners can hold the key colour, so only the top rows need scanning.
  const int rows = std::min(kCornerSide, size.height());
  QImage shape(size.width(), rows, QImage::Format_RGB32);
  shape.fill(Qt::black);
  {
    QPainter p(&shape);
    p.drawImage(QPoint(0, 0), mask, QRect(0, 0, kCornerSide, kCornerSide));
    p.drawImage(QPoint(size.width() - kCornerSide, 0), mask,
                QRect(kCornerSide, 0, kCornerSide, kCornerSide));
  }
  QRegion region(0, rows, size.width(), size.height() - rows);
  for (int y = 0; y < rows; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
    int runStart = -1;
    for (int x = 0; x <= size.width(); ++x) {
      const bool inside = x < size.width() && (line[x] | 0xff000000u) != kShapeKeyColor;
      if (inside && runStart < 0) runStart = x;
      if (!inside && runStart >= 0) {
        region += QRect(runStart, y, x - runStart, 1);
        runStart = -1;
      }
    }
  }
  return region.intersected(whole);
}
