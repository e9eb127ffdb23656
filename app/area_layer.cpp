// The area tool's layer on the preview: pointer events go to the tool in preview pixels, and
// painting walks the visible pages, each page's areas drawn through that page's own mapping so
// that zoom, scrolling and turned pages all follow the page stack.
#include "app/area_layer.h"

#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QPixmap>

#include "app/area_commands.h"
#include "app/area_painter.h"

namespace {

// The remove cursor: a black diagonal cross in a 32-pixel square, hot spot in its middle.
constexpr int kRemoveCursorSize = 32;
// Pixels run from 0 to 31, so the middle falls between 15 and 16, and the lower one is taken.
constexpr int kRemoveCursorHotSpot = 15;
constexpr int kRemoveCursorInset = 8;

ViewPoint ToView(QPoint point) { return ViewPoint{point.x(), point.y()}; }

QCursor RemoveCursor() {
  QPixmap picture(kRemoveCursorSize, kRemoveCursorSize);
  // A new QPixmap has undefined content; without this the cross would lie on stray pixels.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black, 2));
  const int near = kRemoveCursorInset;
  // Gives 32 - 1 - 8 = 23, so the cross runs from 8 to 23 with equal margins of 8 pixels.
  const int far = kRemoveCursorSize - 1 - kRemoveCursorInset;
  painter.drawLine(near, near, far, far);
  painter.drawLine(near, far, far, near);
  // Ended by hand, as the painter has to let go of the pixmap before it is copied into the cursor.
  painter.end();
  return QCursor(picture, kRemoveCursorHotSpot, kRemoveCursorHotSpot);
}

}  // namespace

QCursor AreaToolCursor(AreaCursor cursor) {
  switch (cursor) {
    case AreaCursor::kArrow: return Qt::ArrowCursor;
    case AreaCursor::kCross: return Qt::CrossCursor;
    case AreaCursor::kHand: return Qt::PointingHandCursor;
    case AreaCursor::kNo: return Qt::ForbiddenCursor;
    case AreaCursor::kRemove: return RemoveCursor();
    case AreaCursor::kSizeNWSE: return Qt::SizeFDiagCursor;
    case AreaCursor::kSizeNESW: return Qt::SizeBDiagCursor;
    case AreaCursor::kSizeWE: return Qt::SizeHorCursor;
    case AreaCursor::kSizeNS: return Qt::SizeVerCursor;
    case AreaCursor::kSizeAll: return Qt::SizeAllCursor;
  }
  // Reached for a value outside the listed cursors.
  return Qt::ArrowCursor;
}

// host_ has to be declared before tool_, because the tool is built on the host; the host learns of
// the tool afterwards through SetTool. The callbacks capture `this`, so the layer must stay where
// it was built, and the preview must be alive whenever they run.
AreaPreviewLayer::AreaPreviewLayer(CPDFPreview& preview, std::function<CFileEntry*()> selectedEntry,
                                   UiServices& ui, QWidget* dialogParent)
    : preview_(preview), host_(std::move(selectedEntry), ui, dialogParent), tool_(host_) {
  host_.SetTool(&tool_);
  AreaViewGeometry geometry;
  geometry.pageAt = [this](ViewPoint point) {
    return preview_.PageAtViewPoint(QPoint(point.x, point.y));
  };
  geometry.viewToPage = [this](ViewPoint point, int page) {
    return preview_.ViewToPage(QPoint(point.x, point.y), page);
  };
  host_.SetGeometry(std::move(geometry));
  host_.SetCursorCallback(
      [this](AreaCursor cursor) { preview_.setCursor(AreaToolCursor(cursor)); });
}

bool AreaPreviewLayer::TrackDrag(QPoint point) { return tool_.TrackDrag(ToView(point)); }
bool AreaPreviewLayer::OnLButtonDown(QPoint point) { return tool_.OnLButtonDown(ToView(point)); }
bool AreaPreviewLayer::OnMouseDrag(QPoint point) { return tool_.OnMouseDrag(ToView(point)); }
bool AreaPreviewLayer::OnMouseHover(QPoint point) { return tool_.OnMouseHover(ToView(point)); }
bool AreaPreviewLayer::OnLButtonUp(QPoint point) { return tool_.OnLButtonUp(ToView(point)); }
bool AreaPreviewLayer::OnRButtonDown(QPoint point) { return tool_.OnRButtonDown(ToView(point)); }
bool AreaPreviewLayer::OnDoubleClick(QPoint point) { return tool_.OnLButtonDown(ToView(point)); }

void AreaPreviewLayer::Paint(QPainter& painter, int firstPage, int lastPage) {
  // Keeps pens and transforms set while drawing areas from reaching what is painted next.
  painter.save();
  // A first page below 1 draws nothing at all: from 0 to 3 the loop ends at once and does not go
  // on to page 1.
  for (int page = firstPage; page >= 1 && page <= lastPage; ++page) {
    const AreaList* areas = host_.PageAreas(page);
    if (areas == nullptr) continue;
    AreaPageMapping mapping;
    mapping.toView = [this, page](PagePoint point) {
      return QPointF(preview_.PageToView(point, page));
    };
    mapping.toPage = [this, page](QPoint point) { return preview_.ViewToPage(point, page); };
    DrawPageAreas(painter, tool_, *areas, page, host_.PageRotation(page), mapping);
  }
  painter.restore();
}

void AreaPreviewLayer::Reset() { tool_.Reset(); }

void AreaPreviewLayer::AddContextMenuItems(QMenu& menu, QPoint point) {
  // Kept in the member, so that a command chosen later finds through MenuState the page and
  // offsets its menu was built from; the next menu replaces them.
  menuState_ = tool_.PrepareContextMenu(ToView(point));
  AddAreaContextMenuItems(menu, menuState_);
}
