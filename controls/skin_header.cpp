/*
 * Paints a column header by stretching one-pixel-wide slices over each visible section and drawing
 * the model's title on top. Without a body slice Qt paints the header, but the taller size hint
 * applies either way. Sections are walked in visual order, so the edges stay right when columns
 * are moved or hidden.
 */
#include "controls/skin_header.h"

#include <QAbstractItemModel>
#include <QPainter>

namespace {

// How much taller than Qt's own the header is.
constexpr float kHeightFactor = 1.35f;
// Margin of a title inside its column.
constexpr int kTitleMargin = 2;
constexpr QColor kTitleColor(10, 65, 122);

}  // namespace

// A height of 21 gives 28.35, cut to 28.
int TallerHeaderHeight(int height) { return static_cast<int>(height * kHeightFactor); }

SkinHeader::SkinHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void SkinHeader::SetSlices(const HeaderSlices& slices) {
  slices_ = slices;
  viewport()->update();
}

QSize SkinHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  size.setHeight(TallerHeaderHeight(size.height()));
  return size;
}

void SkinHeader::paintEvent(QPaintEvent* event) {
  if (slices_.body.IsNull()) {
    QHeaderView::paintEvent(event);
    return;
  }
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), Qt::white);
  const int h = viewport()->height();
  const int shown = count() - hiddenSectionCount();
  p.setFont(font());
  p.setPen(kTitleColor);
  const QRectF slice(0, 0, 1, slices_.body.Height());
  for (int visual = 0, order = 0; visual < count(); ++visual) {
    const int logical = logicalIndex(visual);
    // Hidden sections do not advance the order, so if the first column is hidden the next one
    // counts as first and gets no separator.
    if (isSectionHidden(logical)) continue;
    const int left = sectionViewportPosition(logical);
    const int width = sectionSize(logical);
    const SkinImage& leftEdge = order > 0 ? slices_.separator : slices_.body;
    const SkinImage& rightEdge = order == shown - 1 ? slices_.end : slices_.body;
    leftEdge.Draw(p, QRectF(left, 0, 1, h), slice);
    // The outer two pixels belong to the edges: a section of 100 gets 98 of body. At a width of 2
    // or less the target is empty and Draw skips it.
    slices_.body.Draw(p, QRectF(left + 1, 0, width - 2, h), slice);
    rightEdge.Draw(p, QRectF(left + width - 1, 0, 1, h), slice);
    const QString title = model() ? model()->headerData(logical, orientation()).toString() : "";
    const QRect box =
        QRect(left, 0, width, h).adjusted(kTitleMargin, kTitleMargin, -kTitleMargin, -kTitleMargin);
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
               p.fontMetrics().elidedText(title, Qt::ElideRight, box.width()));
    ++order;
  }
}
