/*
 * Keeps a picture as a normal and a doubled pixmap and picks one by the pixel ratio of the device
 * being painted on. Callers give source rectangles in normal pixels; the rectangle form of Draw
 * converts them, and the point form and Tile both go through it.
 */
#include "controls/skin_image.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

// Ratios above this count as a high-density screen and get the doubled copy.
constexpr qreal kHighDensityRatio = 1.01;

}  // namespace

SkinImage::SkinImage(QPixmap normal, QPixmap doubled)
    : normal_(std::move(normal)), doubled_(std::move(doubled)) {
  normal_.setDevicePixelRatio(1);
  if (!doubled_.isNull()) doubled_.setDevicePixelRatio(1);
}

SkinImage SkinImage::Drawn(const std::function<QPixmap(int scale)>& draw) {
  return SkinImage(draw(1), draw(2));
}

const QPixmap& SkinImage::ForRatio(qreal ratio, int* scale) const {
  const bool doubled = ratio > kHighDensityRatio && !doubled_.isNull();
  // Without a doubled copy a dense screen gets the normal one at scale 1, so callers must use this
  // scale and not derive one from the ratio.
  if (scale) *scale = doubled ? 2 : 1;
  return doubled ? doubled_ : normal_;
}

void SkinImage::Draw(QPainter& painter, const QRectF& target, const QRectF& source) const {
  if (IsNull() || target.isEmpty() || source.isEmpty()) return;
  int scale = 1;
  const QPixmap& pixmap = ForRatio(painter.device()->devicePixelRatioF(), &scale);
  // In the doubled copy a 16 by 16 source at (10, 0) becomes 32 by 32 at (20, 0); the target stays
  // as given.
  const QRectF scaled(source.x() * scale, source.y() * scale, source.width() * scale,
                      source.height() * scale);
  painter.drawPixmap(target, pixmap, scaled);
}

void SkinImage::Draw(QPainter& painter, const QPointF& at) const {
  Draw(painter, QRectF(at, QSizeF(Size())), QRectF(QPointF(0, 0), QSizeF(Size())));
}

void SkinImage::Tile(QPainter& painter, const QRectF& target, const QRectF& source) const {
  // A step of zero would keep the loops below from ending.
  if (source.width() <= 0 || source.height() <= 0) return;
  for (qreal y = target.top(); y < target.bottom(); y += source.height()) {
    const qreal h = std::min(source.height(), target.bottom() - y);
    for (qreal x = target.left(); x < target.right(); x += source.width()) {
      const qreal w = std::min(source.width(), target.right() - x);
      // Target and source are cut alike, so the last copy is cropped and not squeezed: 25 pixels
      // from a source 10 wide take 10, 10 and 5.
      Draw(painter, QRectF(x, y, w, h), QRectF(source.topLeft(), QSizeF(w, h)));
    }
  }
}

QRect SkinImage::Cell(int index, int count, bool sideBySide) const {
  if (count <= 0) return {};
  if (sideBySide) {
    // The remainder is dropped: four cells in 90 pixels are 22 wide, and the last 2 pixels belong
    // to none.
    const int w = Width() / count;
    return QRect(index * w, 0, w, Height());
  }
  const int h = Height() / count;
  return QRect(0, index * h, Width(), h);
}

SkinImage SkinImage::Painted(const std::function<void(QPainter&, int scale)>& paint) const {
  auto over = [&paint](const QPixmap& source, int scale) {
    if (source.isNull()) return source;
    QPixmap copy = source.copy();
    QPainter painter(&copy);
    // The scaled painter lets the callback use the same logical coordinates for both copies.
    painter.scale(scale, scale);
    paint(painter, scale);
    return copy;
  };
  return SkinImage(over(normal_, 1), over(doubled_, 2));
}
