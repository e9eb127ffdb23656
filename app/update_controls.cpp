#include "app/update_controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>

#include "app/control_ids.h"

namespace {

constexpr QColor kSurface(0xf4, 0xf4, 0xf4);
constexpr QColor kText(0x67, 0x5c, 0x5c);
// The dialogs' text in pixels, Arial.
constexpr int kTextPixels = 13;
// Room around a button's caption.
constexpr int kButtonPadding = 16;

template <typename Widget>
Widget* Placed(Widget* widget, int id, const QRect& place) {
  widget->setObjectName(IdName(id));
  widget->setGeometry(place);
  return widget;
}

}  // namespace

void StyleUpdateSurface(QWidget* surface) {
  QPalette palette = surface->palette();
  palette.setColor(QPalette::Window, kSurface);
  palette.setColor(QPalette::WindowText, kText);
  surface->setPalette(palette);
  surface->setAutoFillBackground(true);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(kTextPixels);
  surface->setFont(font);
}

QLabel* MakeUpdateLabel(QWidget* parent, int id, const QRect& place, const QString& text) {
  return Placed(new QLabel(text, parent), id, place);
}

QPushButton* MakeUpdateButton(QWidget* parent, int id, const QRect& place, const QString& caption) {
  return Placed(new QPushButton(caption, parent), id, place);
}

QProgressBar* MakeUpdateProgressBar(QWidget* parent, int id, const QRect& place) {
  auto* bar = Placed(new QProgressBar(parent), id, place);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  return bar;
}

int UpdateButtonWidth(const QPushButton* button) {
  return QFontMetrics(button->font()).horizontalAdvance(button->text()) + kButtonPadding;
}
