/*
 * Makes the labels, text buttons and progress bar of the update windows, and gives the surface
 * under them its palette and font. StyleUpdateSurface runs on the parent first, because labels
 * inherit its colours and font and MakeUpdateButton passes the parent's font on at creation.
 */
#include "app/update_controls.h"

#include <QLabel>
#include <QPalette>

#include "app/artwork_update.h"
#include "app/control_ids.h"
#include "app/main_window_skin.h"
#include "controls/bitmap_progress_bar.h"
#include "controls/hover_button.h"

namespace {

constexpr QColor kSurface(0xf4, 0xf4, 0xf4);
constexpr QColor kText(0x67, 0x5c, 0x5c);
// The dialogs' text in pixels, Arial.
constexpr int kTextPixels = 13;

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
  // A child widget such as the installer panel paints no background of its own unless this is set,
  // so the palette colour alone would not show.
  surface->setAutoFillBackground(true);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(kTextPixels);
  surface->setFont(font);
}

QLabel* MakeUpdateLabel(QWidget* parent, int id, const QRect& place, const QString& text) {
  return Placed(new QLabel(text, parent), id, place);
}

// The size stays as MakeTextButton made it, so a caller may pass an empty rectangle and set the
// geometry later, as UpdateDialog does.
HoverButton* MakeUpdateButton(QWidget* parent, int id, const QRect& place, const QString& caption) {
  HoverButton* button = MakeTextButton(parent, caption, parent->font());
  button->setObjectName(IdName(id));
  button->move(place.topLeft());
  return button;
}

BitmapProgressBar* MakeUpdateProgressBar(QWidget* parent, int id, const QRect& place) {
  auto* bar = new BitmapProgressBar(parent);
  bar->setObjectName(IdName(id));
  // Kept in a variable because the bar's geometry is taken from this picture too.
  const SkinImage track = SkinImage::Drawn(DrawUpdateProgressTrack);
  bar->SetBars(track, SkinImage::Drawn(DrawUpdateProgressFill));
  bar->setGeometry(QRect(place.topLeft(), track.Size()));
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

int UpdateButtonWidth(const QAbstractButton* button) {
  return TextButtonWidth(button->text(), button->font());
}
