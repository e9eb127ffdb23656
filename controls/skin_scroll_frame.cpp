/*
 * Scroll range and position live in the area's native bars, which keep working while hidden. Their
 * signals run Mirror, which copies the state into the skinned bars; a skinned bar's Scrolled
 * signal runs Drive, which changes only the native bar, whose valueChanged then updates the
 * skinned one. LayOut divides the frame between area and bars.
 */
#include "controls/skin_scroll_frame.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

#include "controls/skin_scroll_bar.h"

SkinScrollFrame::SkinScrollFrame(QAbstractScrollArea* area, const SkinImage& skin)
    : QWidget(area->parentWidget()),
      area_(area),
      skin_(skin),
      vertical_(new SkinScrollBar(Qt::Vertical, this)),
      horizontal_(new SkinScrollBar(Qt::Horizontal, this)) {
  setGeometry(area->geometry());
  // Read before setParent, which hides the widget. The frame takes over this state below, so the
  // area itself is shown unconditionally.
  const bool shown = !area->isHidden();
  area->setParent(this);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->show();
  vertical_->SetSkin(skin);
  horizontal_->SetSkin(skin);
  const std::pair<QScrollBar*, SkinScrollBar*> pairs[] = {
      {area->verticalScrollBar(), vertical_}, {area->horizontalScrollBar(), horizontal_}};
  // Named copies, not structured bindings: lambdas may capture bindings only from C++20 on, and
  // older clang refuses them.
  for (const auto& pair : pairs) {
    QScrollBar* native = pair.first;
    SkinScrollBar* skinned = pair.second;
    connect(native, &QScrollBar::rangeChanged, this, [this, native, skinned] {
      Mirror(native, skinned);
      LayOut();
    });
    connect(native, &QScrollBar::valueChanged, this,
            [this, native, skinned] { Mirror(native, skinned); });
    connect(skinned, &SkinScrollBar::Scrolled, this, [this, native](ScrollCode code, int position) {
      Drive(native, static_cast<int>(code), position);
    });
    // The signals report only later changes, so the present state is copied once here.
    Mirror(native, skinned);
  }
  setVisible(shown);
  LayOut();
}

// Qt's bars run from minimum to maximum with a page step; the skinned bar's maximum includes
// the last page.
void SkinScrollFrame::Mirror(QScrollBar* native, SkinScrollBar* skinned) {
  ScrollState state;
  state.minimum = native->minimum();
  state.page = native->pageStep();
  // A native range of 0 to 90 with page 10 gives a maximum of 99; a page of 0 adds nothing instead
  // of lowering it.
  state.maximum = native->maximum() + std::max(0, state.page - 1);
  state.position = native->value();
  skinned->SetScrollState(state);
}

void SkinScrollFrame::Drive(QScrollBar* native, int code, int position) {
  // Steps use triggerAction so that the native bar's own step sizes apply; position matters only
  // for the thumb codes, where setValue clamps it to the range.
  switch (static_cast<ScrollCode>(code)) {
    case ScrollCode::kLineUp: native->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case ScrollCode::kLineDown: native->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case ScrollCode::kPageUp: native->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case ScrollCode::kPageDown: native->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case ScrollCode::kThumbTrack:
    case ScrollCode::kThumbPosition: native->setValue(position); break;
  }
}

void SkinScrollFrame::LayOut() {
  // One cell size serves both bars: at 300 x 200 with cell 16 and both shown, the area gets 284 x
  // 184 and a 16 x 16 corner stays free.
  const int c = vertical_->CellSize();
  const bool showV = area_->verticalScrollBar()->maximum() > area_->verticalScrollBar()->minimum();
  const bool showH =
      area_->horizontalScrollBar()->maximum() > area_->horizontalScrollBar()->minimum();
  const int w = width() - (showV ? c : 0);
  const int h = height() - (showH ? c : 0);
  area_->setGeometry(0, 0, std::max(0, w), std::max(0, h));
  vertical_->setGeometry(w, 0, c, h);
  horizontal_->setGeometry(0, h, w, c);
  vertical_->setVisible(showV);
  horizontal_->setVisible(showH);
  update();
}

void SkinScrollFrame::resizeEvent(QResizeEvent*) { LayOut(); }

void SkinScrollFrame::paintEvent(QPaintEvent*) {
  if (!vertical_->isVisible() || !horizontal_->isVisible()) return;
  const int c = vertical_->CellSize();
  QPainter p(this);
  skin_.Draw(p, QRectF(width() - c, height() - c, c, c),
             QRectF(SkinScrollBar::kCornerColumn * c, 0, c, c));
}
