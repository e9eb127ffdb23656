// The preview's drawn scroll bars answer the skinned bar's reports with values in their range.
#include "app/preview_scroll_bar.h"
#include "app_test_support.h"

namespace {

TEST(PreviewScrollBarTest, StepsStayInRangeAndOnlyTheDraggedThumbMoves) {
  const struct {
    ScrollCode code;
    int start;
    int position;  // the dragged position for the thumb codes
    int expected;
  } cases[] = {
      {ScrollCode::kLineDown, 0, 0, 30},         {ScrollCode::kLineDown, 990, 0, 1000},
      {ScrollCode::kLineUp, 10, 0, 0},           {ScrollCode::kPageDown, 100, 0, 400},
      {ScrollCode::kPageDown, 900, 0, 1000},     {ScrollCode::kPageUp, 250, 0, 0},
      {ScrollCode::kThumbTrack, 0, 640, 640},    {ScrollCode::kThumbTrack, 0, 5000, 1000},
      {ScrollCode::kThumbPosition, 70, 640, 70},
  };
  for (const auto& c : cases) {
    PreviewScrollBar bar(Qt::Vertical);
    bar.setRange(0, 1000);
    bar.setPageStep(300);
    bar.setSingleStep(30);
    bar.setValue(c.start);
    int moved = 0;
    QObject::connect(&bar, &PreviewScrollBar::valueChanged, [&moved] { ++moved; });
    emit bar.Scrolled(c.code, c.position);
    EXPECT_EQ(bar.value(), c.expected) << static_cast<int>(c.code) << " from " << c.start;
    EXPECT_EQ(moved, c.expected == c.start ? 0 : 1);
    // The skinned bar shows the same position, its last position being the range's end.
    EXPECT_EQ(bar.State().position, bar.value());
    EXPECT_EQ(LastScrollPosition(bar.State()), 1000);
  }
}

TEST(PreviewScrollBarTest, ANarrowerRangeKeepsTheValueInside) {
  PreviewScrollBar bar(Qt::Horizontal);
  bar.setRange(0, 500);
  bar.setValue(400);
  int moved = 0;
  QObject::connect(&bar, &PreviewScrollBar::valueChanged, [&moved] { ++moved; });
  bar.setRange(0, 120);
  EXPECT_EQ(bar.value(), 120);
  EXPECT_EQ(moved, 1);
}

}  // namespace
