#pragma once
// The preview's scroll bars: drawn from the scroll skin, holding a value model like an ordinary
// scroll bar (a range, a page step, a line step and a value) so the preview pane drives them the
// same way. The skinned bar only reports what the mouse did; this class answers each report
// with the new value: a line or a page up or down, limited to the range, and the thumb's
// position while it is dragged. Letting the thumb go changes nothing more.
#include "controls/skin_scroll_bar.h"

class PreviewScrollBar final : public SkinScrollBar {
  Q_OBJECT
 public:
  explicit PreviewScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Values run from `minimum` to `maximum`; the page is not part of the range.
  void setRange(int minimum, int maximum);
  void setPageStep(int step);
  void setSingleStep(int step);
  // Keeps the value within the range; emits valueChanged when it changes.
  void setValue(int value);
  int value() const { return value_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int pageStep() const { return pageStep_; }

 signals:
  void valueChanged(int value);

 private:
  void OnScrolled(ScrollCode code, int position);
  // Hands the value model to the skinned bar, whose last position is its maximum.
  void ShowState();

  int minimum_ = 0;
  int maximum_ = 0;
  int pageStep_ = 1;
  int singleStep_ = 1;
  int value_ = 0;
};
