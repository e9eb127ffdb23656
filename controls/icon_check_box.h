#pragma once
// A flat check box that shows one of four state icons (checked, unchecked, and their disabled
// forms) and its caption in its own colour, on a background that lights up under the mouse.
// A checked box counts as pressed and keeps the hot background.
#include <QCheckBox>
#include <QColor>

#include "controls/skin_image.h"

struct CheckBoxIcons {
  SkinImage checked;
  SkinImage unchecked;
  SkinImage disabledUnchecked;
  SkinImage disabledChecked;
};

class IconCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit IconCheckBox(const QString& caption, QWidget* parent = nullptr);

  void SetIcons(const CheckBoxIcons& icons);
  void SetColors(const QColor& text, const QColor& normalBackground, const QColor& hotBackground);
  // Moves an enabled caption this many pixels down (the Chinese interfaces use 2).
  void SetCaptionDrop(int pixels);
  // The icon that shows in the present state.
  const SkinImage& CurrentIcon() const;
  QColor CurrentBackground() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  CheckBoxIcons icons_;
  QColor text_{0, 0, 0};
  QColor normalBackground_{244, 244, 244};
  QColor hotBackground_{244, 244, 244};
  int captionDrop_ = 0;
  bool hovering_ = false;
};
