#pragma once
// The controls of the update dialog and the installer panel, made in this one place: each is
// named after its control number, placed at its rectangle in pixels, and takes the dialogs'
// text colour and font. Buttons are drawn from the skin's text-button frame, the progress bar
// from the update pictures (track and fill); the texts stay plain labels.
#include <QRect>
#include <QString>

class BitmapProgressBar;
class HoverButton;
class QAbstractButton;
class QLabel;
class QWidget;

QLabel* MakeUpdateLabel(QWidget* parent, int id, const QRect& place, const QString& text = {});
// A drawn text button as wide as its caption needs (see UpdateButtonWidth), placed at `place`'s
// top-left corner; the surface's font must be set first (StyleUpdateSurface).
HoverButton* MakeUpdateButton(QWidget* parent, int id, const QRect& place, const QString& caption);
// The bitmap progress bar, range 0 to 100, at `place`'s top-left corner and its pictures' size.
BitmapProgressBar* MakeUpdateProgressBar(QWidget* parent, int id, const QRect& place);
// Gives the dialog or panel its background RGB(244, 244, 244) and text colour RGB(103, 92, 92).
void StyleUpdateSurface(QWidget* surface);
// The width a text button needs for its caption: the caption's width plus 16 pixels.
int UpdateButtonWidth(const QAbstractButton* button);
