/*
 * Draws progress by layering two pictures on every repaint; the range and value are read from
 * QProgressBar each time, so no second copy of the progress can go stale.
 */
#include "controls/bitmap_progress_bar.h"

#include <QPainter>
#include <algorithm>

int RevealedWidth(int width, int minimum, int maximum, int position) {
  if (maximum <= minimum || width <= 0) return 0;
  // Widening before subtracting keeps extreme int ranges from overflowing. Width 200, range 0 to
  // 100, position 25 gives 50; position -1 gives -2, which the clamp raises to 0.
  const double fraction =
      (static_cast<double>(position) - minimum) / (static_cast<double>(maximum) - minimum);
  return std::clamp(static_cast<int>(width * fraction), 0, width);
}

BitmapProgressBar::BitmapProgressBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
}

void BitmapProgressBar::SetBars(const SkinImage& empty, const SkinImage& full) {
  empty_ = empty;
  full_ = full;
  update();
}

void BitmapProgressBar::paintEvent(QPaintEvent* event) {
  if (empty_.IsNull() || full_.IsNull()) {
    QProgressBar::paintEvent(event);
    return;
  }
  QPainter p(this);
  const int w = width();
  const int h = height();
  // Both pictures are drawn unscaled from their top-left corner.
  empty_.Draw(p, QRectF(0, 0, w, h), QRectF(0, 0, w, h));
  const int shown = RevealedWidth(w, minimum(), maximum(), value());
  if (shown > 0) full_.Draw(p, QRectF(0, 0, shown, h), QRectF(0, 0, shown, h));
}
