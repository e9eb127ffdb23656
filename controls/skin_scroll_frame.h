#pragma once
// Wraps a scroll area (the file list) in a frame with two skinned scroll bars: the area's own
// bars are switched off, and the skinned ones mirror their range, page and position and drive
// them. A skinned bar shows when the area's bar has something to scroll; the corner between
// two shown bars gets the skin's corner cell.
#include <QWidget>

#include "controls/skin_image.h"

class QAbstractScrollArea;
class QScrollBar;
class SkinScrollBar;

class SkinScrollFrame : public QWidget {
  Q_OBJECT
 public:
  // Takes the area's place (parent, geometry, visibility) and puts the area inside itself.
  SkinScrollFrame(QAbstractScrollArea* area, const SkinImage& skin);

  SkinScrollBar* VerticalBar() const { return vertical_; }
  SkinScrollBar* HorizontalBar() const { return horizontal_; }
  QAbstractScrollArea* Area() const { return area_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Mirror(QScrollBar* native, SkinScrollBar* skinned);
  void Drive(QScrollBar* native, int code, int position);
  void LayOut();

  QAbstractScrollArea* area_;
  SkinImage skin_;
  SkinScrollBar* vertical_;
  SkinScrollBar* horizontal_;
};
