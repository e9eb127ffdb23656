/*
 * Shows a line of text that acts as a link: a left press hands the target to the opener supplied
 * at construction, and the Opened signal reports the result.
 */
#include "controls/hyper_link.h"

#include <QMouseEvent>
#include <QPainter>

HyperLink::HyperLink(const QString& text, const QUrl& target, Opener opener, QWidget* parent)
    : QWidget(parent), text_(text), target_(target), opener_(std::move(opener)) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void HyperLink::SetText(const QString& text) {
  text_ = text;
  updateGeometry();
  update();
}

QSize HyperLink::sizeHint() const {
  const QFontMetrics metrics(font());
  return QSize(metrics.horizontalAdvance(text_) + 2, metrics.height());
}

void HyperLink::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  p.setPen(color_);
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
}

void HyperLink::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
    QWidget::mousePressEvent(event);
    return;
  }
  // The opener runs only if one was given and the target is valid; otherwise ok is false, and
  // Opened is still emitted.
  const bool ok = opener_ && target_.isValid() && opener_(target_);
  emit Opened(ok);
}
