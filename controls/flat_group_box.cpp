#include "controls/flat_group_box.h"

#include <QPainter>

namespace {

// Distance of the caption block from the left edge, and the caption's padding inside it.
constexpr int kCaptionMargin = 8;
constexpr int kCaptionPadding = 3;

}  // namespace

FlatGroupBox::FlatGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void FlatGroupBox::SetColors(const QColor& caption, const QColor& background, const QColor& frame) {
  caption_ = caption;
  background_ = background;
  frame_ = frame;
  update();
}

void FlatGroupBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), background_);
  const QFontMetrics metrics(font());
  const int band = title().isEmpty() ? 0 : metrics.height() + 1;
  const int half = band / 2;
  const QRect frame = rect().adjusted(0, half, -1, -1);
  // Etched: a light line offset by one, then the frame itself.
  p.setPen(QPen(palette().color(QPalette::Light), 1));
  p.drawRect(frame.adjusted(1, 1, 0, 0));
  p.setPen(QPen(isEnabled() ? frame_ : palette().color(QPalette::Dark), 1));
  p.drawRect(frame.adjusted(0, 0, -1, -1));
  if (title().isEmpty()) return;
  const int textWidth = metrics.horizontalAdvance(title());
  const QRect block(kCaptionMargin, 0, textWidth + 2 * kCaptionPadding, band);
  p.fillRect(block, background_);
  p.setPen(isEnabled() ? caption_ : palette().color(QPalette::Disabled, QPalette::WindowText));
  p.drawText(block.adjusted(kCaptionPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title());
}
