// Turning the skinned bar's reports into values of the preview's scroll bars.
#include "app/preview_scroll_bar.h"

#include <algorithm>

PreviewScrollBar::PreviewScrollBar(Qt::Orientation orientation, QWidget* parent)
    : SkinScrollBar(orientation, parent) {
  connect(this, &SkinScrollBar::Scrolled, this, &PreviewScrollBar::OnScrolled);
  ShowState();
}

void PreviewScrollBar::setRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  const int kept = std::clamp(value_, minimum_, maximum_);
  ShowState();
  // Goes through setValue so that listeners hear of a value moved by a smaller range.
  if (kept != value_) setValue(kept);
}

void PreviewScrollBar::setPageStep(int step) {
  pageStep_ = std::max(1, step);
  ShowState();
}

void PreviewScrollBar::setSingleStep(int step) { singleStep_ = std::max(1, step); }

void PreviewScrollBar::setValue(int value) {
  const int kept = std::clamp(value, minimum_, maximum_);
  // An unchanged value emits nothing, so setting the bar from a listener with the same value does
  // not go round in circles.
  if (kept == value_) return;
  value_ = kept;
  ShowState();
  emit valueChanged(value_);
}

void PreviewScrollBar::ShowState() {
  ScrollState state;
  state.minimum = minimum_;
  // The skinned bar counts the page into its range. Values 0 to 4400 with a page of 600 give a
  // last position of 4999, and the thumb's highest position is again 4400.
  state.maximum = maximum_ + pageStep_ - 1;
  state.page = pageStep_;
  state.position = value_;
  SetScrollState(state);
}

void PreviewScrollBar::OnScrolled(ScrollCode code, int position) {
  switch (code) {
    case ScrollCode::kLineUp: setValue(value_ - singleStep_); break;
    case ScrollCode::kLineDown: setValue(value_ + singleStep_); break;
    case ScrollCode::kPageUp: setValue(value_ - pageStep_); break;
    case ScrollCode::kPageDown: setValue(value_ + pageStep_); break;
    case ScrollCode::kThumbTrack: setValue(position); break;
    // Thumb tracking has already set the value by the time the thumb is let go.
    case ScrollCode::kThumbPosition: break;
  }
}
