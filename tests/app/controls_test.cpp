// The drawn controls' rules: which cell a button or radio item shows, how much of the full
// progress bar shows, where the parts of a skinned scroll bar lie and what it reports, the
// header's height, the text-button strip's fixed edges.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <utility>
#include <vector>

#include "app/skin_artwork.h"
#include "controls/bitmap_progress_bar.h"
#include "controls/hover_button.h"
#include "controls/hyper_link.h"
#include "controls/radio_item.h"
#include "controls/scroll_geometry.h"
#include "controls/skin_header.h"
#include "controls/skin_scroll_bar.h"
#include "controls/strip_builders.h"

namespace {

// Checks the rules of the drawn controls at two levels. The functions that choose a cell, a width
// or a scroll layout are called with plain numbers, and the widgets get events sent straight to
// them and are asked for their state, their signals or their pixels. LayOutScrollBar produces the
// layout that HitTestScrollBar and DraggedPosition work from, and the widget test further down
// uses the same 200 pixel bar, so its click points follow from the numbers checked here.
TEST(HoverButtonCell, FollowsEnabledPressedHoverAndSelectedLook) {
  // Disabled wins over everything, then pressed; after those, hovering or the selected look gives
  // hot, and what is left is normal.
  const struct {
    bool enabled, pressed, hovering, selected;
    StripCell cell;
  } cases[] = {
      {true, false, false, false, StripCell::kNormal},
      {true, false, true, false, StripCell::kHot},
      {true, true, true, false, StripCell::kPressed},
      {true, true, false, true, StripCell::kPressed},
      {true, false, false, true, StripCell::kHot},
      {false, false, true, true, StripCell::kDisabled},
      {false, true, false, false, StripCell::kDisabled},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseHoverCell(c.enabled, c.pressed, c.hovering, c.selected), c.cell);
  }
}

TEST(HoverButtonCell, EnterAndLeaveMakeTheButtonHotAndNormal) {
  HoverButton button;
  button.SetStrip(SkinPicture(kSkinDrawImage));
  EXPECT_EQ(button.size(), QSize(28, 32));
  EXPECT_EQ(button.CurrentCell(), StripCell::kNormal);
  QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
  QCoreApplication::sendEvent(&button, &enter);
  EXPECT_EQ(button.CurrentCell(), StripCell::kHot);
  // The mouse is still inside, so this also shows pressed winning over hot.
  button.setDown(true);
  EXPECT_EQ(button.CurrentCell(), StripCell::kPressed);
  button.setDown(false);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&button, &leave);
  EXPECT_EQ(button.CurrentCell(), StripCell::kNormal);
  button.SetSelectedLook(true);
  EXPECT_EQ(button.CurrentCell(), StripCell::kHot);
  // The selected look is still on here and must give way to disabled.
  button.setEnabled(false);
  EXPECT_EQ(button.CurrentCell(), StripCell::kDisabled);
}

TEST(RadioItemCell, FollowsEnabledAndChecked) {
  // The cell is 2 for a disabled item plus 1 for a checked one: disabled and checked gives 3.
  EXPECT_EQ(ChooseRadioCell(true, false), 0);
  EXPECT_EQ(ChooseRadioCell(true, true), 1);
  EXPECT_EQ(ChooseRadioCell(false, false), 2);
  EXPECT_EQ(ChooseRadioCell(false, true), 3);
}

TEST(ProgressBar, RevealsTheReachedShareOfTheRange) {
  // Width times the distance from the minimum, divided by the range: 444 * (100 - 50) / (150 - 50)
  // = 222. Positions beyond an end are held there, so 150 of 100 shows 444 and -5 shows 0.
  const struct {
    int width, minimum, maximum, position, shown;
  } cases[] = {
      {444, 0, 100, 0, 0},      {444, 0, 100, 100, 444}, {444, 0, 100, 50, 222},
      {444, 50, 150, 100, 222},                      // measured from the minimum, not from zero
      {444, 0, 0, 0, 0},        {444, 10, 5, 7, 0},  // empty or reversed range: nothing
      {444, 0, 100, 150, 444},  {444, 0, 100, -5, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RevealedWidth(c.width, c.minimum, c.maximum, c.position), c.shown)
        << c.minimum << ".." << c.maximum << " at " << c.position;
  }
  BitmapProgressBar bar;
  bar.setRange(0, 100);
  bar.setValue(40);
  bar.setValue(101);  // outside the range: kept as it was
  EXPECT_EQ(bar.value(), 40);
}

TEST(ScrollGeometry, PlacesArrowsThumbAndPageAreas) {
  // Minimum 0, maximum 99, page 10, position 45. The maximum counts as a position, which makes 100
  // of them.
  const ScrollState state{0, 99, 10, 45};
  const ScrollLayout layout = LayOutScrollBar(200, 15, state, state.position);
  // Two arrows of 15 leave 200 - 30 = 170. A page of 10 out of 100 gives a thumb of 17, and
  // position 45 of 100 lies at 76.5, cut to 76.
  EXPECT_EQ(layout.track, 170);
  EXPECT_EQ(layout.thumb, 17);
  EXPECT_EQ(layout.arrow, 15);
  EXPECT_EQ(layout.offset, 76);
  // Each part owns its first pixel. The thumb starts at 15 + 76 = 91 and the page area after it at
  // 91 + 17 = 108; the last arrow starts at 15 + 170 = 185.
  EXPECT_EQ(HitTestScrollBar(layout, -1), ScrollPart::kNone);
  EXPECT_EQ(HitTestScrollBar(layout, 0), ScrollPart::kArrowUp);
  EXPECT_EQ(HitTestScrollBar(layout, 15), ScrollPart::kPageUp);
  EXPECT_EQ(HitTestScrollBar(layout, 91), ScrollPart::kThumb);
  EXPECT_EQ(HitTestScrollBar(layout, 108), ScrollPart::kPageDown);
  EXPECT_EQ(HitTestScrollBar(layout, 185), ScrollPart::kArrowDown);
  // The last position is the one whose page ends at the maximum: 99 - 10 + 1 = 90.
  EXPECT_EQ(LastScrollPosition(state), 90);
}

TEST(ScrollGeometry, NoThumbWhenNothingCanScroll) {
  // In turn: the page covers the range, the page is zero, range and page are both empty, and a
  // single position fills its page.
  const ScrollState cases[] = {{0, 9, 10, 0}, {0, 99, 0, 0}, {0, 0, 0, 0}, {5, 5, 1, 5}};
  for (const ScrollState& state : cases) {
    const ScrollLayout layout = LayOutScrollBar(200, 15, state, state.position);
    EXPECT_EQ(layout.thumb, 0);
    EXPECT_EQ(layout.offset, layout.track / 2);
    // With the offset at 85, point 100 is 15 + 85, the very spot where a thumb of no length lies;
    // it must still not count as a hit.
    EXPECT_NE(HitTestScrollBar(layout, 100), ScrollPart::kThumb);
  }
  // Too short a track: the arrows share the bar.
  const ScrollLayout tiny = LayOutScrollBar(20, 15, {0, 99, 10, 0}, 0);
  EXPECT_EQ(tiny.thumb, 0);
  // Two arrows of 15 do not fit into 20, so each gets half.
  EXPECT_EQ(tiny.arrow, 10);
}

TEST(ScrollGeometry, DraggingMovesByTheRangeAndStopsAtTheEnds) {
  const ScrollState state{0, 99, 10, 45};
  const ScrollLayout layout = LayOutScrollBar(200, 15, state, 45);
  EXPECT_EQ(DraggedPosition(layout, state, 45, 0), 45);
  // 17 pixels are one thumb length and so one page: 45 + 10 = 55.
  EXPECT_EQ(DraggedPosition(layout, state, 45, 17), 55);
  EXPECT_EQ(DraggedPosition(layout, state, 45, -1000), 0);
  // Held at 90, the last position that still shows a full page, not at the maximum of 99.
  EXPECT_EQ(DraggedPosition(layout, state, 45, 1000), 90);
}

// Sends whichever mouse event is asked for, a press by default. A move carries the left button as
// held, as in a drag.
void Press(QWidget& widget, QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

TEST(SkinScrollBarTest, ArrowsPagesAndThumbReportToTheOwner) {
  SkinScrollBar bar(Qt::Vertical);
  bar.SetSkin(SkinPicture(kSkinScroll));
  // Read before the resize: the thickness comes from the skin.
  EXPECT_EQ(bar.width(), 15);
  bar.resize(15, 200);
  bar.SetScrollState({0, 99, 10, 45});
  std::vector<std::pair<ScrollCode, int>> spy;
  // Without a receiver object the lambda is called directly, so a report is already in spy when
  // Press returns.
  QObject::connect(&bar, &SkinScrollBar::Scrolled,
                   [&spy](ScrollCode code, int position) { spy.emplace_back(code, position); });
  // 5 lies in the upper arrow and 195 in the lower one; 40 lies between the upper arrow and the
  // thumb at 91.
  Press(bar, QPoint(7, 5));
  Press(bar, QPoint(7, 5), QEvent::MouseButtonRelease);
  Press(bar, QPoint(7, 195));
  Press(bar, QPoint(7, 195), QEvent::MouseButtonRelease);
  Press(bar, QPoint(7, 40));
  Press(bar, QPoint(7, 40), QEvent::MouseButtonRelease);
  // Three presses, three reports: the releases add none.
  ASSERT_EQ(spy.size(), 3);
  EXPECT_EQ(spy[0].first, ScrollCode::kLineUp);
  EXPECT_EQ(spy[1].first, ScrollCode::kLineDown);
  EXPECT_EQ(spy[2].first, ScrollCode::kPageUp);
  spy.clear();
  // Drag the thumb 17 pixels down: one track report per new position, one at the release.
  Press(bar, QPoint(7, 100));
  EXPECT_TRUE(bar.Dragging());
  Press(bar, QPoint(7, 117), QEvent::MouseMove);
  // The same place again gives the same position, so this move must not be reported.
  Press(bar, QPoint(7, 117), QEvent::MouseMove);
  Press(bar, QPoint(7, 117), QEvent::MouseButtonRelease);
  ASSERT_EQ(spy.size(), 2);
  EXPECT_EQ(spy[0].first, ScrollCode::kThumbTrack);
  EXPECT_EQ(spy[0].second, 55);
  EXPECT_EQ(spy[1].first, ScrollCode::kThumbPosition);
  EXPECT_EQ(spy[1].second, 55);
  // The bar never moves itself: its owner sets the position.
  EXPECT_EQ(bar.State().position, 45);
  // -1 means that no drag is under way.
  EXPECT_EQ(bar.TrackPosition(), -1);
}

TEST(SkinHeaderTest, IsAThirdTallerThanQtMakesIt) {
  EXPECT_EQ(TallerHeaderHeight(24), 32);
  // 20 * 4 / 3 is 26.67 and must come out as 27, not be cut to 26.
  EXPECT_EQ(TallerHeaderHeight(20), 27);
}

TEST(TextButtonStrip, KeepsItsEdgesWhateverItsWidth) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  const SkinImage frame = SkinPicture(kSkinTextButton);
  for (int width : {40, 120}) {
    // No caption is passed, so no text covers the pixels that are compared.
    const SkinImage strip = TextButtonStrip(frame, QSize(width, 23), QString(), font);
    ASSERT_EQ(strip.Size(), QSize(4 * width, 23));
    const QImage built = strip.Normal().toImage();
    const QImage source = frame.Normal().toImage();
    for (int cell = 0; cell < 4; ++cell) {
      for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 3; ++x) {
          // A source cell is 7 wide: three columns for the left edge, one for the middle, three
          // for the right. Cell 1 of a 40 wide button starts at 40 and is compared with source
          // column 7.
          EXPECT_EQ(built.pixel(cell * width + x, y), source.pixel(cell * 7 + x, y));
          // The right edge: in cell 1 at width 40, columns 77 to 79 must match source columns 11
          // to 13.
          EXPECT_EQ(built.pixel(cell * width + width - 3 + x, y),
                    source.pixel(cell * 7 + 4 + x, y));
        }
        // The middle is the source's middle column, stretched.
        EXPECT_EQ(built.pixel(cell * width + width / 2, y), source.pixel(cell * 7 + 3, y));
      }
    }
  }
}

TEST(HyperLinkTest, APressAnywhereInsideOpensTheTarget) {
  QList<QUrl> opened;
  HyperLink link(QStringLiteral("Learn more"), QUrl(QStringLiteral("https://example.invalid/a")),
                 [&opened](const QUrl& url) {
                   opened.append(url);
                   return true;
                 });
  link.resize(200, 20);
  Press(link, QPoint(2, 2));
  Press(link, QPoint(190, 18));  // beside the text, still inside the control
  // Qt would not deliver a press at 250 to a control 200 wide. Sent directly, it shows that the
  // link checks the point itself.
  QMouseEvent outside(QEvent::MouseButtonPress, QPointF(250, 5), QPointF(250, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&link, &outside);
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0].toString(), QStringLiteral("https://example.invalid/a"));
}

}  // namespace
