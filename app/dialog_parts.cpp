/*
 * Makes wrapped labels whose minimum height follows from their fixed width, and gives dialogs a
 * white background.
 */
#include "app/dialog_parts.h"

#include <QDialog>
#include <QPalette>

void FitHeight(QLabel* label, int width) {
  label->setFixedWidth(width);
  label->setMinimumHeight(label->heightForWidth(width));
}

QLabel* Wrapped(const QString& text, QWidget* parent, int width) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  // Comes after word wrap is on, since the measured height depends on it.
  FitHeight(label, width);
  return label;
}

void WhiteBackground(QDialog* dialog) {
  QPalette palette = dialog->palette();
  palette.setColor(QPalette::Window, Qt::white);
  dialog->setPalette(palette);
  dialog->setAutoFillBackground(true);
}
