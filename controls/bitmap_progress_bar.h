#pragma once
// Progress shown as two pictures of the control's size: the empty bar everywhere, and the full
// bar revealed from the left over the part of the range the position has reached.
#include <QProgressBar>

#include "controls/skin_image.h"

// Pixels of the full bar shown: width x (position - minimum) / (maximum - minimum), none when
// the range is empty or reversed, never more than the width.
int RevealedWidth(int width, int minimum, int maximum, int position);

class BitmapProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit BitmapProgressBar(QWidget* parent = nullptr);
  void SetBars(const SkinImage& empty, const SkinImage& full);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SkinImage empty_;
  SkinImage full_;
};
