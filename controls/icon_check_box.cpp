/*
 * Paints a check box from pictures and colours of its own, and falls back on Qt's painting and hit
 * area as long as the checked icon is null. The setters store their values and ask for a repaint.
 * The paint handler then takes the icon and background from the enabled, checked, down and hover
 * state at that moment.
 */
#include "controls/icon_check_box.h"
#include "controls/focus_ring.h"

#include <QPainter>
#include <algorithm>

namespace {

// Gap between the left edge, the icon and the caption.
constexpr int kImageMargin = 3;

}  // namespace

IconCheckBox::IconCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

void IconCheckBox::SetIcons(const CheckBoxIcons& icons) {
  icons_ = icons;
  update();
}

void IconCheckBox::SetColors(const QColor& text, const QColor& normalBackground,
                             const QColor& hotBackground) {
  text_ = text;
  normalBackground_ = normalBackground;
  hotBackground_ = hotBackground;
  update();
}

void IconCheckBox::SetCaptionDrop(int pixels) {
  captionDrop_ = pixels;
  update();
}

const SkinImage& IconCheckBox::CurrentIcon() const {
  // The disabled test comes first, so a disabled box takes no pressed look; an enabled one shows
  // the checked icon while it is held down, before the toggle.
  if (!isEnabled()) return isChecked() ? icons_.disabledChecked : icons_.disabledUnchecked;
  return isChecked() || isDown() ? icons_.checked : icons_.unchecked;
}

QColor IconCheckBox::CurrentBackground() const {
  return hovering_ || isChecked() || isDown() ? hotBackground_ : normalBackground_;
}

bool IconCheckBox::hitButton(const QPoint& pos) const {
  return icons_.checked.IsNull() ? QCheckBox::hitButton(pos) : rect().contains(pos);
}

void IconCheckBox::paintEvent(QPaintEvent* event) {
  if (icons_.checked.IsNull()) {
    QCheckBox::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), CurrentBackground());
  const SkinImage& icon = CurrentIcon();
  const int iconTop = (height() - icon.Height()) / 2;
  icon.Draw(p, QPointF(kImageMargin, iconTop));
  // One margin lies on each side of the icon: 16 pixels wide, it puts the caption at 16 + 2 * 3 =
  // 22.
  QRect caption = rect().adjusted(icon.Width() + 2 * kImageMargin, 0, 0, 0);
  p.setFont(font());
  if (isEnabled()) {
    p.setPen(text_);
    p.drawText(caption.translated(0, captionDrop_), Qt::AlignLeft | Qt::AlignVCenter, text());
  } else {
    p.setPen(palette().color(QPalette::Light));
    // The light copy goes down first, one pixel right and lower, so that the dark text over it
    // looks engraved.
    p.drawText(caption.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, text());
    p.setPen(palette().color(QPalette::Dark));
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, text());
  }
  // Around the box and its caption, not the empty rest of the control.
  const int captionWidth = p.fontMetrics().horizontalAdvance(text());
  DrawFocusRing(
      p, *this,
      QRect(0, 0, std::min(width(), caption.left() + captionWidth + kImageMargin), height()));
}

void IconCheckBox::enterEvent(QEnterEvent* event) {
  hovering_ = true;
  update();
  QCheckBox::enterEvent(event);
}

void IconCheckBox::leaveEvent(QEvent* event) {
  hovering_ = false;
  update();
  QCheckBox::leaveEvent(event);
}

void IconCheckBox::focusOutEvent(QFocusEvent* event) {
  // Losing the focus drops the hover state even with the mouse still inside; the next enter event
  // brings it back.
  hovering_ = false;
  QCheckBox::focusOutEvent(event);
}
