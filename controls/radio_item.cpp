/*
 * Shows the strip cell that matches the enabled and checked state, and leaves size, hit area and
 * painting to Qt while cellSize_ is empty.
 */
#include "controls/radio_item.h"
#include "controls/focus_ring.h"

#include <QPainter>

// A disabled checked item gives 2 + 1 = 3, the last cell.
int ChooseRadioCell(bool enabled, bool checked) { return (enabled ? 0 : 2) + (checked ? 1 : 0); }

RadioItem::RadioItem(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
  setCursor(Qt::PointingHandCursor);
}

void RadioItem::SetStrip(const SkinImage& strip) {
  strip_ = strip;
  // A strip under four pixels wide also ends up with an empty size, because the cell width divides
  // down to 0.
  cellSize_ = strip.IsNull() ? QSize() : strip.Cell(0, 4).size();
  if (!cellSize_.isEmpty()) resize(cellSize_);
  updateGeometry();
  update();
}

QSize RadioItem::sizeHint() const {
  return cellSize_.isEmpty() ? QRadioButton::sizeHint() : cellSize_;
}

bool RadioItem::hitButton(const QPoint& pos) const {
  return cellSize_.isEmpty() ? QRadioButton::hitButton(pos) : rect().contains(pos);
}

void RadioItem::paintEvent(QPaintEvent* event) {
  if (cellSize_.isEmpty()) {
    QRadioButton::paintEvent(event);
    return;
  }
  QPainter p(this);
  strip_.Draw(p, QRectF(rect()), QRectF(strip_.Cell(CurrentCell(), 4)));
  DrawFocusRing(p, *this, rect());
}
