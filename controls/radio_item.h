#pragma once
// A radio item painted from its own four-cell strip (unchecked, checked, disabled unchecked,
// disabled checked): a glyph and a caption. Hovering does not change the picture.
#include <QRadioButton>

#include "controls/skin_image.h"

// Which cell of a radio strip shows.
int ChooseRadioCell(bool enabled, bool checked);

class RadioItem : public QRadioButton {
  Q_OBJECT
 public:
  explicit RadioItem(const QString& caption, QWidget* parent = nullptr);
  // Takes the strip and sizes the item to one cell.
  void SetStrip(const SkinImage& strip);
  int CurrentCell() const { return ChooseRadioCell(isEnabled(), isChecked()); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  SkinImage strip_;
  QSize cellSize_;
};
