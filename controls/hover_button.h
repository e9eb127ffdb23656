#pragma once
// A push button painted from a strip of four equal cells (normal, pressed, hot, disabled). It
// turns hot while the mouse is over it, shows the hand cursor, and can show the hot cell
// permanently (the selected look, for the one active tool of a group). Without a strip it
// paints as an ordinary tool button.
#include <QToolButton>

#include "controls/skin_image.h"

enum class StripCell { kNormal = 0, kPressed = 1, kHot = 2, kDisabled = 3 };

// Which cell shows, from the button's state.
StripCell ChooseHoverCell(bool enabled, bool pressed, bool hovering, bool selectedLook);

class HoverButton : public QToolButton {
  Q_OBJECT
 public:
  explicit HoverButton(QWidget* parent = nullptr);

  // Takes the strip (cells side by side, or stacked) and sizes the button to one cell.
  void SetStrip(const SkinImage& strip, bool sideBySide = true);
  QSize CellSize() const { return cellSize_; }
  void SetSelectedLook(bool selected);
  StripCell CurrentCell() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  SkinImage strip_;
  bool sideBySide_ = true;
  QSize cellSize_;
  bool hovering_ = false;
  bool selectedLook_ = false;
};
