#pragma once
// A drop-down list whose closed face is a picture with the selected item's text centred on it
// (the arrow area at the right left free). A disabled look switches picture and text colour.
// The open list itself is Qt's.
#include <QColor>
#include <QComboBox>

#include "controls/skin_image.h"

class SkinComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit SkinComboBox(QWidget* parent = nullptr);
  void SetFaces(const SkinImage& normal, const SkinImage& disabled);
  void SetTextColors(const QColor& normal, const QColor& disabled);
  // The face and colour in use follow the enabled state.
  const SkinImage& CurrentFace() const { return isEnabled() ? normal_ : disabled_; }
  QColor CurrentTextColor() const { return isEnabled() ? text_ : disabledText_; }
  // Where the text is centred: the face less the arrow area, one pixel lower.
  QRect TextRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SkinImage normal_;
  SkinImage disabled_;
  QColor text_{Qt::white};
  QColor disabledText_{245, 245, 245};
};
