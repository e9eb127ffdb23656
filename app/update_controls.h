#pragma once
// The plain controls of the update dialog and the installer panel, made in this one place so a
// drawn look can replace them without touching the dialogs: each is named after its control
// number, placed at its rectangle in pixels, and takes the dialogs' text colour and font.
#include <QRect>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

QLabel* MakeUpdateLabel(QWidget* parent, int id, const QRect& place, const QString& text = {});
QPushButton* MakeUpdateButton(QWidget* parent, int id, const QRect& place, const QString& caption);
QProgressBar* MakeUpdateProgressBar(QWidget* parent, int id, const QRect& place);
// Gives the dialog or panel its background RGB(244, 244, 244) and text colour RGB(103, 92, 92).
void StyleUpdateSurface(QWidget* surface);
// The width a text button needs for its caption: the caption's width plus 16 pixels.
int UpdateButtonWidth(const QPushButton* button);
