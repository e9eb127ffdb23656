#pragma once
// Small pieces the program's notice dialogs are built from: a widget named after its control
// number, a wrapped text of a fixed width, and the white background of the notices.
#include <QLabel>
#include <QString>

#include "app/control_ids.h"

class QDialog;
class QWidget;

template <typename W>
W* Named(W* widget, int id) {
  widget->setObjectName(IdName(id));
  return widget;
}

// A wrapped text of a fixed width, as tall as its lines (top-level layouts do not ask a wrapped
// label for its height at a width).
void FitHeight(QLabel* label, int width);
QLabel* Wrapped(const QString& text, QWidget* parent, int width = 360);
void WhiteBackground(QDialog* dialog);
