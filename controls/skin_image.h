#pragma once
// One skin picture at two densities: drawn at its own size for ordinary screens and at twice
// that size for high-density ones. Controls work in the picture's own (logical) pixels; the
// copy that matches the device being painted on is chosen at each paint.
#include <QPixmap>
#include <QRectF>
#include <functional>

class QPainter;

class SkinImage {
 public:
  SkinImage() = default;
  // `normal` at the logical size; `doubled` twice as large (may be null).
  SkinImage(QPixmap normal, QPixmap doubled);
  // Draws the picture with `draw(scale)` at scale 1 and 2.
  static SkinImage Drawn(const std::function<QPixmap(int scale)>& draw);

  bool IsNull() const { return normal_.isNull(); }
  QSize Size() const { return normal_.size(); }
  int Width() const { return normal_.width(); }
  int Height() const { return normal_.height(); }
  const QPixmap& Normal() const { return normal_; }
  // The copy for a device of that pixel ratio, and its scale (1 or 2).
  const QPixmap& ForRatio(qreal ratio, int* scale = nullptr) const;

  // Copies `source` (logical pixels of this picture) into `target` of the painter, stretched.
  void Draw(QPainter& painter, const QRectF& target, const QRectF& source) const;
  void Draw(QPainter& painter, const QPointF& at) const;
  // Repeats `source` across `target` from its top-left, the last copy cut.
  void Tile(QPainter& painter, const QRectF& target, const QRectF& source) const;

  // Cell i of a strip of `count` equal cells, side by side or stacked.
  QRect Cell(int index, int count, bool sideBySide = true) const;

  // Both copies redrawn by `paint(painter, scale)` over themselves (e.g. to add a caption).
  SkinImage Painted(const std::function<void(QPainter&, int scale)>& paint) const;

 private:
  QPixmap normal_;
  QPixmap doubled_;
};
