#pragma once
// A group box painted flat: the panel colour behind it, a one-pixel frame with a light line
// beside it, and the caption in its own colour on a block that interrupts the frame's top.
#include <QColor>
#include <QGroupBox>

class FlatGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit FlatGroupBox(const QString& caption, QWidget* parent = nullptr);
  void SetColors(const QColor& caption, const QColor& background, const QColor& frame);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor caption_{0, 0, 0};
  QColor background_{244, 244, 244};
  QColor frame_{0xa0, 0xa0, 0xa0};
};
