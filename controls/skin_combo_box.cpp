#include "controls/skin_combo_box.h"
#include "controls/focus_ring.h"

#include <QPainter>

namespace {

// Width of the arrow at the right of the face, kept free of text.
constexpr int kArrowWidth = 14;

}  // namespace

SkinComboBox::SkinComboBox(QWidget* parent) : QComboBox(parent) {}

void SkinComboBox::SetFaces(const SkinImage& normal, const SkinImage& disabled) {
  normal_ = normal;
  disabled_ = disabled;
  update();
}

void SkinComboBox::SetTextColors(const QColor& normal, const QColor& disabled) {
  text_ = normal;
  disabledText_ = disabled;
  update();
}

QRect SkinComboBox::TextRect() const { return rect().adjusted(0, 1, -kArrowWidth, 1); }

void SkinComboBox::paintEvent(QPaintEvent* event) {
  const SkinImage& face = CurrentFace();
  if (face.IsNull()) {
    QComboBox::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  face.Draw(p, QPointF(0, 0));
  p.setFont(font());
  p.setPen(CurrentTextColor());
  // A name wider than the face loses its end to an ellipsis rather than both of its ends.
  const QRect box = TextRect();
  p.setClipRect(box);
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
             p.fontMetrics().elidedText(currentText(), Qt::ElideRight, box.width()));
  DrawFocusRing(p, *this, QRect(QPoint(0, 0), face.Size().boundedTo(size())));
}
