/*
 * Paints a tool button from one cell of a picture strip, chosen anew at each paint from Qt's
 * enabled, down and checked states and the hover and selected flags kept here. Whatever changes
 * those flags also requests a repaint.
 */
#include "controls/hover_button.h"
#include "controls/focus_ring.h"

#include <QPainter>

StripCell ChooseHoverCell(bool enabled, bool pressed, bool hovering, bool selectedLook) {
  // The order sets the priority: a disabled button stays disabled even while hovered, and a
  // pressed one shows pressed rather than hot.
  if (!enabled) return StripCell::kDisabled;
  if (pressed) return StripCell::kPressed;
  if (!hovering && !selectedLook) return StripCell::kNormal;
  return StripCell::kHot;
}

HoverButton::HoverButton(QWidget* parent) : QToolButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setAutoRaise(true);
  setFocusPolicy(Qt::TabFocus);
}

void HoverButton::SetStrip(const SkinImage& strip, bool sideBySide) {
  strip_ = strip;
  sideBySide_ = sideBySide;
  // A null strip leaves an invalid size, which counts as empty and sends sizeHint and paintEvent
  // back to QToolButton.
  cellSize_ = strip.IsNull() ? QSize() : strip.Cell(0, 4, sideBySide).size();
  if (cellSize_.isValid() && !cellSize_.isEmpty()) resize(cellSize_);
  updateGeometry();
  update();
}

void HoverButton::SetSelectedLook(bool selected) {
  if (selectedLook_ == selected) return;
  selectedLook_ = selected;
  update();
}

StripCell HoverButton::CurrentCell() const {
  return ChooseHoverCell(isEnabled(), isDown(), hovering_, selectedLook_ || isChecked());
}

QSize HoverButton::sizeHint() const {
  return cellSize_.isEmpty() ? QToolButton::sizeHint() : cellSize_;
}

void HoverButton::paintEvent(QPaintEvent* event) {
  if (cellSize_.isEmpty()) {
    QToolButton::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The enum value is the cell index, so StripCell's numbering must match the strip's order.
  const QRect cell = strip_.Cell(static_cast<int>(CurrentCell()), 4, sideBySide_);
  strip_.Draw(p, QRectF(rect()), QRectF(cell));
  DrawFocusRing(p, *this, rect());
}

void HoverButton::enterEvent(QEnterEvent* event) {
  hovering_ = true;
  update();
  QToolButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event) {
  hovering_ = false;
  update();
  QToolButton::leaveEvent(event);
}
