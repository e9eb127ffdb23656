/*
 * Paints a scroll bar and turns mouse input into Scrolled signals without changing state_.position
 * itself. A press on an arrow or page area, its repeats and a thumb drag each send a code; the
 * owner answers through SetScrollState, and the next layout uses the new state. Painting and hit
 * tests share Layout, which places the thumb by track_ during a drag and by the state's position
 * otherwise. Holding a part runs two timers in turn: a single-shot delay, then the periodic
 * repeat.
 */
#include "controls/skin_scroll_bar.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Length of the fixed caps at each end of the thumb; the cell's middle is tiled between them.
constexpr int kThumbCap = 3;

int SkinRow(bool pressed, bool hot) { return pressed ? 2 : hot ? 1 : 0; }

}  // namespace

SkinScrollBar::SkinScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
  // Without tracking, moves arrive only while a button is down, and the hot look could not follow
  // the mouse.
  setMouseTracking(true);
  delay_.setSingleShot(true);
  delay_.setInterval(kRepeatDelayMs);
  repeat_.setInterval(kRepeatPeriodMs);
  connect(&delay_, &QTimer::timeout, this, [this] {
    // The periodic timer starts before the first repeat, so that a StopRepeating inside Repeat
    // still stops it.
    repeat_.start();
    Repeat();
  });
  connect(&repeat_, &QTimer::timeout, this, &SkinScrollBar::Repeat);
}

void SkinScrollBar::SetSkin(const SkinImage& skin) {
  skin_ = skin;
  // The cell size comes from the width alone: a skin 153 pixels wide gives cells of 17.
  cell_ = skin.Width() / kSkinColumns;
  if (orientation_ == Qt::Vertical) {
    resize(cell_, height());
  } else {
    resize(width(), cell_);
  }
  updateGeometry();
  update();
}

QSize SkinScrollBar::sizeHint() const {
  return orientation_ == Qt::Vertical ? QSize(cell_, 4 * cell_) : QSize(4 * cell_, cell_);
}

void SkinScrollBar::SetScrollState(const ScrollState& state) {
  // A state set during a drag leaves track_ alone, and Layout goes on placing the thumb by it.
  state_ = state;
  update();
}

int SkinScrollBar::Length() const { return orientation_ == Qt::Vertical ? height() : width(); }

int SkinScrollBar::Along(const QPointF& point) const {
  const QPoint p = point.toPoint();
  // Points off the bar become -1, which HitTestScrollBar answers with kNone.
  if (!rect().contains(p)) return -1;
  return orientation_ == Qt::Vertical ? p.y() : p.x();
}

ScrollLayout SkinScrollBar::Layout() const {
  return LayOutScrollBar(Length(), cell_, state_, dragging_ ? track_ : state_.position);
}

QRect SkinScrollBar::Span(int from, int size) const {
  return orientation_ == Qt::Vertical ? QRect(0, from, cell_, size) : QRect(from, 0, size, cell_);
}

QRect SkinScrollBar::SkinCell(int column, int row) const {
  // Each horizontal picture lies four columns after its vertical one: the thumb's column 2 becomes
  // 6.
  if (orientation_ == Qt::Horizontal && column < 4) column += 4;
  return QRect(column * cell_, row * cell_, cell_, cell_);
}

void SkinScrollBar::DrawArrow(QPainter& p, ScrollPart part, const ScrollLayout& layout) const {
  const bool first = part == ScrollPart::kArrowUp;
  // When the mouse slides off a held arrow, paused_ makes it look released while pressed_ still
  // remembers it.
  const bool held = pressed_ == part && !paused_;
  const int row = SkinRow(held, hot_ == part && pressed_ == ScrollPart::kNone);
  const QRect target =
      first ? Span(0, layout.arrow) : Span(layout.length - layout.arrow, layout.arrow);
  skin_.Draw(p, QRectF(target), QRectF(SkinCell(first ? 0 : 1, row)));
}

void SkinScrollBar::DrawThumb(QPainter& p, const ScrollLayout& layout) const {
  if (layout.thumb <= 0) return;
  const int row = SkinRow(dragging_, hot_ == ScrollPart::kThumb);
  const QRect cell = SkinCell(2, row);
  const int start = layout.arrow + layout.offset;
  // The shortest thumb ThumbLength gives is 6 pixels, which two caps of 3 fill exactly; the middle
  // is then empty and Tile draws nothing.
  const int cap = std::min(kThumbCap, layout.thumb / 2);
  const bool vertical = orientation_ == Qt::Vertical;
  auto piece = [&](int from, int size) {
    return vertical ? QRect(cell.x(), cell.y() + from, cell_, size)
                    : QRect(cell.x() + from, cell.y(), size, cell_);
  };
  skin_.Draw(p, QRectF(Span(start, cap)), QRectF(piece(0, cap)));
  skin_.Draw(p, QRectF(Span(start + layout.thumb - cap, cap)), QRectF(piece(cell_ - cap, cap)));
  skin_.Tile(p, QRectF(Span(start + cap, layout.thumb - 2 * cap)),
             QRectF(piece(kThumbCap, cell_ - 2 * kThumbCap)));
}

void SkinScrollBar::paintEvent(QPaintEvent*) {
  if (skin_.IsNull() || cell_ <= 0) return;
  QPainter p(this);
  const ScrollLayout layout = Layout();
  const QRectF trackCell(SkinCell(3, 0));
  const int thumbStart = layout.arrow + layout.offset;
  // The track is tiled in two pieces, before and after the thumb. With no thumb they meet in the
  // middle of the track.
  skin_.Tile(p, QRectF(Span(layout.arrow, layout.offset)), trackCell);
  skin_.Tile(p,
             QRectF(Span(thumbStart + layout.thumb,
                         layout.length - layout.arrow - thumbStart - layout.thumb)),
             trackCell);
  DrawThumb(p, layout);
  DrawArrow(p, ScrollPart::kArrowUp, layout);
  DrawArrow(p, ScrollPart::kArrowDown, layout);
}

void SkinScrollBar::Send(ScrollCode code, int position) { emit Scrolled(code, position); }

void SkinScrollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int along = Along(event->position());
  lastAlong_ = along;
  const ScrollPart part = HitTestScrollBar(Layout(), along);
  if (part == ScrollPart::kNone) return;
  if (part == ScrollPart::kThumb) {
    dragging_ = true;
    dragStartAlong_ = along;
    // With dragging_ set, Layout reads track_, so it must hold the current position before the
    // next paint or hit test.
    track_ = dragStartPosition_ = state_.position;
    update();
    return;
  }
  pressed_ = part;
  paused_ = false;
  // The cast relies on the arrow and page parts having the same numbers, 0 to 3, as their scroll
  // codes.
  Send(static_cast<ScrollCode>(part), state_.position);
  delay_.start();
  update();
}

void SkinScrollBar::Repeat() {
  // The timers keep running while the mouse is off the held part, so sliding back resumes the
  // steps at the next tick.
  if (paused_) return;
  switch (pressed_) {
    case ScrollPart::kArrowUp:
      if (state_.position <= state_.minimum) {
        // At the limit only the timers stop; pressed_ stays set, so the arrow keeps its pressed
        // look until the button is released.
        StopRepeating();
      } else {
        Send(ScrollCode::kLineUp, state_.position);
      }
      break;
    case ScrollPart::kArrowDown:
      if (state_.position >= LastScrollPosition(state_)) {
        StopRepeating();
      } else {
        Send(ScrollCode::kLineDown, state_.position);
      }
      break;
    case ScrollPart::kPageUp:
    case ScrollPart::kPageDown:
      // Paging stops once the thumb has reached the mouse.
      if (HitTestScrollBar(Layout(), lastAlong_) == ScrollPart::kThumb) {
        StopRepeating();
      } else {
        Send(static_cast<ScrollCode>(pressed_), state_.position);
      }
      break;
    default: break;
  }
}

void SkinScrollBar::StopRepeating() {
  delay_.stop();
  repeat_.stop();
}

void SkinScrollBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const int along = Along(event->position());
  lastAlong_ = along;
  if (dragging_) {
    // The drag takes the raw coordinate because Along gives -1 outside the bar, which would make
    // the thumb jump when the mouse strays sideways.
    const int raw = orientation_ == Qt::Vertical ? point.y() : point.x();
    const int position =
        DraggedPosition(Layout(), state_, dragStartPosition_, raw - dragStartAlong_);
    // Moves too small to change the position send nothing, so the owner hears of each new position
    // once.
    if (position == track_) return;
    track_ = position;
    update();
    Send(ScrollCode::kThumbTrack, track_);
    return;
  }
  const ScrollPart part = HitTestScrollBar(Layout(), along);
  if (pressed_ == ScrollPart::kNone) {
    // The hot part changes here only while no part is held, and a repaint is asked for only when
    // it differs.
    if (part != hot_) {
      hot_ = part;
      update();
    }
    return;
  }
  const bool outside = part != pressed_;
  if (outside != paused_) {
    paused_ = outside;
    update();
  }
}

void SkinScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (dragging_) {
    dragging_ = false;
    // The position is saved before track_ is reset. The drag state is cleared before the signal
    // goes out, so an owner that queries the bar in its handler finds the drag finished.
    const int position = track_;
    track_ = -1;
    hot_ = HitTestScrollBar(Layout(), Along(event->position()));
    Send(ScrollCode::kThumbPosition, position);
    update();
    return;
  }
  if (pressed_ == ScrollPart::kNone) return;
  StopRepeating();
  pressed_ = ScrollPart::kNone;
  paused_ = false;
  update();
}

void SkinScrollBar::mouseDoubleClickEvent(QMouseEvent*) {
  // The second click of a double click does nothing: a double click acts as one click.
}

void SkinScrollBar::leaveEvent(QEvent* event) {
  // A held part or a running drag keeps the hot part as it was; the release of a drag works it out
  // anew.
  if (pressed_ == ScrollPart::kNone && !dragging_) hot_ = ScrollPart::kNone;
  lastAlong_ = -1;
  update();
  QWidget::leaveEvent(event);
}
