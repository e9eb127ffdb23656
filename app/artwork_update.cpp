/*
 * Paints the update dialog's pictures and the advert's close button from gradients and simple
 * shapes. Both states of the progress bar come from Bar and differ only in colours, so the filled
 * picture lies exactly over the empty one. Sizes given by the caller set the proportions of the
 * side picture and the close button.
 */
#include "app/artwork_update.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/artwork.h"

namespace {

constexpr int kProgressWidth = 227;
constexpr int kProgressHeight = 10;
constexpr int kAdvertCloseSize = 20;
constexpr QColor kTrack(0xdd, 0xdd, 0xdd);
constexpr QColor kTrackEdge(0xc4, 0xc4, 0xc4);
constexpr QColor kFillTop(0x5a, 0xa6, 0xe8);
constexpr QColor kFillBottom(0x2a, 0x70, 0xbf);
constexpr QColor kSideTop(0x3a, 0x8a, 0xdc);
constexpr QColor kSideBottom(0x1d, 0x4f, 0x8f);

QPixmap Bar(const QColor& top, const QColor& bottom, const QColor& edge, int scale) {
  QPixmap pixmap(kProgressWidth * scale, kProgressHeight * scale);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // With the painter scaled, everything below stays in the 227 x 10 units of the plain bar at any
  // scale.
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, kProgressHeight);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.setPen(QPen(edge, 1));
  p.setBrush(fill);
  // The inset of 0.5 keeps the whole edge line inside the picture; without it half its width would
  // be cut off.
  p.drawRoundedRect(QRectF(0.5, 0.5, kProgressWidth - 1, kProgressHeight - 1), 4, 4);
  return pixmap;
}

}  // namespace

QPixmap DrawUpdateProgressTrack(int scale) {
  return Bar(kTrack.lighter(108), kTrack, kTrackEdge, scale);
}

QPixmap DrawUpdateProgressFill(int scale) { return Bar(kFillTop, kFillBottom, kFillBottom, scale); }

QPixmap DrawUpdateSidePicture(int width, int height) {
  QPixmap pixmap(width, height);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient back(0, 0, 0, height);
  back.setColorAt(0, kSideTop);
  back.setColorAt(1, kSideBottom);
  p.fillRect(pixmap.rect(), back);
  // The program's icon over a circling arrow: a program that renews itself.
  const int icon = width / 2;
  // The ring is 1.5 times the icon and centred: a width of 160 gives an icon of 80 and a ring from
  // x = 20 to 140.
  const QRectF ring((width - icon * 1.5) / 2, height * 0.3, icon * 1.5, icon * 1.5);
  p.setPen(QPen(QColor(255, 255, 255, 190), width / 24.0, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(ring, 30 * 16, 300 * 16);
  // This is the arc's start at 30 degrees: the cosine puts it about 7% in from the right, the sine
  // 25% above the centre. A new start angle needs new factors here.
  const QPointF tip(ring.right() - ring.width() * 0.07, ring.center().y() - ring.height() * 0.25);
  QPainterPath head;
  head.moveTo(tip + QPointF(-width / 14.0, -width / 40.0));
  head.lineTo(tip + QPointF(width / 40.0, width / 14.0));
  head.lineTo(tip + QPointF(width / 12.0, -width / 30.0));
  head.closeSubpath();
  p.setBrush(QColor(255, 255, 255, 190));
  p.setPen(Qt::NoPen);
  p.drawPath(head);
  p.drawPixmap(QPointF((width - icon) / 2.0, ring.center().y() - icon / 2.0), DrawAppIcon(icon));
  return pixmap;
}

QPixmap DrawAdvertCloseButton(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 150));
  p.drawRect(pixmap.rect());
  p.setPen(QPen(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap));
  const qreal m = size * 0.3;
  p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
  p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
  return pixmap;
}

QPixmap AdvertCloseButton() {
  QPixmap button = DrawAdvertCloseButton(2 * kAdvertCloseSize);
  // The 40 x 40 pixels count as 20 x 20 in layout and drawing.
  button.setDevicePixelRatio(2);
  return button;
}
