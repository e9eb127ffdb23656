// The preview area's scrolling, zoom, page moves and turns. Offsets live in the page stack in
// pixels at its zoom; the scroll bars only show them, in bar units for long stacks. Products of
// ranges and positions are 64-bit (preview/scroll_math.h).
#include "app/preview_pane.h"

#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/bitmap_qt.h"
#include "app/control_ids.h"
#include "app/core/file_entry.h"
#include "app/pdf_preview.h"
#include "app/preview_scroll_bar.h"
#include "app/preview_sessions.h"
#include "app/skin_artwork.h"
#include "preview/scroll_math.h"

namespace {

// One line of a scroll bar, a key press and a wheel notch of 120 move the view this far.
constexpr int kLinePixels = 30;
// OnWheel divides the wheel's turn by this: 120 / 4 = 30 pixels a notch. It has to change together
// with kLinePixels if wheel and keys are to move the view equally far.
constexpr int kWheelNotchDivisor = 4;
// What one notch of a mouse wheel reports.
constexpr int kWheelNotch = 120;

// Compares with exact values, so rotations have to be stored within 0 to 359, as RotateCurrentPage
// does; a stored -90 or 450 would count as upright here.
bool TurnedAside(const CFileEntry& entry, int page) {
  const int rotation = entry.Edits().Rotation(page);
  return rotation == 90 || rotation == 270;
}

}  // namespace

// The parent owns the bar. It starts hidden, and UpdatePreviewScrollBars shows it once the content
// outgrows the view.
PreviewScrollBar* MakePreviewScrollBar(QWidget* parent, Qt::Orientation orientation, int id) {
  auto* bar = new PreviewScrollBar(orientation, parent);
  bar->SetSkin(SkinPicture(kSkinScroll));
  bar->setObjectName(IdName(id));
  bar->hide();
  return bar;
}

PreviewPane::PreviewPane(QWidget* host, const WelcomeContent& content,
                         std::function<CFileEntry*()> selected, PreviewSessions& sessions,
                         QLineEdit* pageNumber)
    : QObject(host), selected_(std::move(selected)), sessions_(sessions), pageNumber_(pageNumber) {
  preview_ = new CPDFPreview(content, host);
  preview_->setObjectName(IdName(kIdPreview));
  vBar_ = MakePreviewScrollBar(host, Qt::Vertical, kIdVScroll);
  hBar_ = MakePreviewScrollBar(host, Qt::Horizontal, kIdHScroll);
  // The vertical bar's hint serves both bars: it is the vertical bar's width, the horizontal bar's
  // height and the share of the width that the fit functions set aside.
  barThickness_ = vBar_->sizeHint().width();
  connect(vBar_, &PreviewScrollBar::valueChanged, this,
          [this](int position) { OnBarMoved(true, position); });
  connect(hBar_, &PreviewScrollBar::valueChanged, this,
          [this](int position) { OnBarMoved(false, position); });
  connect(preview_, &CPDFPreview::wheelTurned, this, &PreviewPane::OnWheel);
  // One zoom step per notch, about the pointer; a finer wheel's parts of a notch add up.
  connect(preview_, &CPDFPreview::zoomWheelTurned, this, [this](int delta, QPoint at) {
    // Three turns of 50 add up to 150: one notch is taken and 30 stays for the next turn. Division
    // truncates toward zero, so -150 likewise gives one notch back and leaves -30.
    wheelZoomRest_ += delta;
    const int notches = wheelZoomRest_ / kWheelNotch;
    wheelZoomRest_ -= notches * kWheelNotch;
    if (notches != 0) ZoomByAbout(static_cast<float>(notches) * kZoomStep, at);
  });
  connect(preview_, &CPDFPreview::commandChosen, this, [this](int command) {
    switch (command) {
      case CPDFPreview::kCommandRotateLeft: RotateCurrentPage(true); break;
      case CPDFPreview::kCommandRotateRight: RotateCurrentPage(false); break;
      case CPDFPreview::kCommandZoomIn: ZoomBy(kZoomStep); break;
      case CPDFPreview::kCommandZoomOut: ZoomBy(-kZoomStep); break;
      default: break;
    }
  });
  // Each mapping looks up the entry or session when it is called, so the preview follows a change
  // of selection without being given a new mapping.
  PreviewPageMapping mapping;
  mapping.pageAt = [this](QPoint point) {
    PreviewSession* session = UsableSession();
    return session ? session->Stack().PageAtPoint(point.x(), point.y()) : 0;
  };
  mapping.viewToPage = [this](QPoint point, int page) {
    CFileEntry* entry = UsableEntry();
    if (!entry || page < 1) return PagePoint{};
    // UsableEntry has already found a session for this entry, so the second lookup is not null.
    PreviewSession& session = *UsableSession();
    // Pages turned aside are mapped without their centring, which the stack recorded.
    const int x = TurnedAside(*entry, page) ? point.x() - session.PageOffsetX(page) : point.x();
    return session.Stack().ViewToPage(ViewPoint{x, point.y()}, page);
  };
  mapping.pageToView = [this](PagePoint point, int page) {
    CFileEntry* entry = UsableEntry();
    if (!entry || page < 1) return QPoint();
    PreviewSession& session = *UsableSession();
    const ViewPoint view = session.Stack().PageToView(point, page);
    // Adds back what viewToPage takes off. The two have to stay each other's inverse, or marks on
    // pages turned aside would be drawn beside the place that was clicked.
    const int x = TurnedAside(*entry, page) ? view.x + session.PageOffsetX(page) : view.x;
    return QPoint(x, view.y);
  };
  mapping.pageCount = [this] { return GetPageCount(); };
  preview_->SetPageMapping(std::move(mapping));
}

PreviewPane::~PreviewPane() = default;

// The selection is asked anew on every call, so the answer can change between events; nothing here
// keeps the pointer.
CFileEntry* PreviewPane::UsableEntry() const {
  CFileEntry* entry = selected_ ? selected_() : nullptr;
  return entry && entry->IsUsable() && sessions_.Find(entry) ? entry : nullptr;
}

PreviewSession* PreviewPane::UsableSession() const {
  CFileEntry* entry = UsableEntry();
  return entry ? sessions_.Find(entry) : nullptr;
}

int PreviewPane::GetPageCount() const {
  PreviewSession* session = UsableSession();
  return session ? std::max(0, session->Stack().PageCount()) : 0;
}

// Keeps the zoom and lays the same content out in the new area. The bars come first because they
// settle view_, whose size KeepOffsetsInRange and RenderPreview then work with.
void PreviewPane::SetViewArea(const QRect& area) {
  area_ = area;
  PreviewSession* session = UsableSession();
  if (!session) {
    view_ = area_;
    vBar_->hide();
    hBar_->hide();
    preview_->setGeometry(view_);
    return;
  }
  const PagePoint extent = session->Stack().GetExtent();
  UpdatePreviewScrollBars(extent.x, extent.y);
  KeepOffsetsInRange();
  RenderPreview();
}

// The entry has to be the selected one already: this method sets the zoom on the session of
// `entry`, but KeepOffsetsInRange and RenderPreview look their session up through the selection.
void PreviewPane::ShowEntry(CFileEntry* entry) {
  preview_->ResetAreaTool();
  SetBarPosition(vBar_, 0);
  if (!entry || !entry->IsUsable()) {
    ResetPreview();
    if (entry) preview_->ShowPasswordNotice();
    return;
  }
  PreviewSession* session = sessions_.Find(entry);
  if (!session) {
    ResetPreview();
    return;
  }
  CPageStack& stack = session->Stack();
  int w = area_.width();
  const int h = area_.height();
  // Fits to the full width first, because whether a vertical bar is needed shows only from the
  // height the pages have at that zoom.
  stack.SetZoom(stack.FitWidthZoom(0, 0, w, h));
  PagePoint extent = stack.GetExtent();
  if (extent.y > h) {
    // The bar narrows the view, so the fit is repeated: an area 800 wide with a bar of 16 is
    // fitted to 784. The extent has to be read again, as it shrinks with the zoom.
    w -= barThickness_;
    stack.SetZoom(stack.FitWidthZoom(0, 0, w, h));
    extent = stack.GetExtent();
    stack.SetScrollX(0);
    stack.SetScrollY(0);
  } else {
    stack.SetScrollX(0);
    // A negative offset puts the content below the view's top: 400 pixels of pages in a view of
    // 600 give -100, so 100 pixels stay free above and below.
    stack.SetScrollY(-(h - extent.y) / 2);
  }
  UpdatePreviewScrollBars(extent.x, extent.y);
  KeepOffsetsInRange();
  RenderPreview();
}

// Draws from the stack's present zoom and offsets and changes neither, so callers settle zoom,
// bars and offsets before they call it.
void PreviewPane::RenderPreview() {
  PreviewSession* session = UsableSession();
  if (!session) {
    CFileEntry* shown = selected_ ? selected_() : nullptr;
    emit zoomShown(0);
    if (shown && !shown->IsUsable()) {
      preview_->ShowPasswordNotice();
    } else {
      preview_->ShowWelcome();
    }
    return;
  }
  emit zoomShown(ZoomPercent());
  CPageStack& stack = session->Stack();
  // The shown picture goes first: shared rows it held are let go of before the next view is
  // rendered, and a picture of its own is kept for composing into.
  QImage shown = preview_->TakePageImage();
  // A null picture leaves canvas_ as it was, so a buffer kept from an earlier composed view can
  // still be used again.
  if (!shown.isNull()) canvas_ = std::move(shown);
  int centrePage = 0;
  // A view within one kept picture is shown from that picture's rows, without a copy.
  if (const SharedView shared = stack.ShareView(ViewWidth(), ViewHeight())) {
    std::vector<QRect> edgeLines;
    for (const PixelRect& line : shared.edgeLines)
      edgeLines.emplace_back(line.left, line.top, line.Width(), line.Height());
    preview_->SetSharedPageImage(SharedRowsImage(shared), std::move(edgeLines));
    centrePage = shared.centrePage;
  } else {
    // Otherwise the view is composed into the picture the preview showed last, kept while its
    // size holds.
    const QSize size(std::max(1, ViewWidth()), std::max(1, ViewHeight()));
    // The size is at least 1 by 1, since a QImage without width or height is null and has no
    // pixels to compose into.
    if (canvas_.size() != size || canvas_.format() != QImage::Format_RGB32)
      canvas_ = QImage(size, QImage::Format_RGB32);
    centrePage = stack.ComposeView(ViewWidth(), ViewHeight(), PixelsOf(canvas_));
    // The picture moves to the preview, so canvas_ is empty until the next render takes it back.
    preview_->SetPageImage(std::move(canvas_));
  }
  // With no page at the middle of the view, the page box keeps its text.
  if (centrePage > 0 && pageNumber_) pageNumber_->setText(QString::number(centrePage));
}

void PreviewPane::ResetPreview() {
  vBar_->hide();
  hBar_->hide();
  view_ = area_;
  preview_->setGeometry(view_);
  preview_->AreaLayer().Reset();
  preview_->ShowWelcome();
}

// Decides which bars are needed, takes their share off area_ to get view_, then places bars and
// preview. It has to run after each change of zoom or extent and before KeepOffsetsInRange, which
// uses both view_ and the bars' ranges.
void PreviewPane::UpdatePreviewScrollBars(float contentWidth, float contentHeight) {
  const int t = barThickness_;
  const int fullWidth = area_.width();
  const int fullHeight = area_.height();
  bool needH = fullWidth < contentWidth;
  bool needV = fullHeight < contentHeight;
  // One bar can bring the other. In an area of 800 by 600 with bars of 16, content of 1000 by 590
  // needs the horizontal bar; that leaves a height of 584, less than 590, so the vertical bar
  // comes too.
  if (needH && !needV && fullHeight - t < contentHeight) needV = true;
  if (needV && !needH && fullWidth - t < contentWidth) needH = true;
  view_ = QRect(area_.x(), area_.y(), fullWidth - (needV ? t : 0), fullHeight - (needH ? t : 0));
  // A new range can push a bar's value back and make it emit valueChanged. The flag keeps
  // OnBarMoved from taking that for the user's move and overwriting the stack's offset.
  settingBars_ = true;
  hBar_->setVisible(needH);
  vBar_->setVisible(needV);
  // QRect::bottom() and right() name the last pixel inside, hence the + 1 to put each bar directly
  // beside the view.
  if (needH) hBar_->setGeometry(view_.x(), view_.bottom() + 1, view_.width(), t);
  if (needV) vBar_->setGeometry(view_.right() + 1, view_.y(), t, view_.height());
  preview_->setGeometry(view_);
  // A hidden bar keeps its old range, so the ranges count only while their bar is shown.
  if (needH) SetScrollBarRange(static_cast<std::int64_t>(contentWidth), hBar_, view_.width());
  if (needV) SetScrollBarRange(static_cast<std::int64_t>(contentHeight), vBar_, view_.height());
  settingBars_ = false;
}

// Keeps the range in pixels as well, because OnBarMoved needs it to turn bar units back into
// pixels.
void PreviewPane::SetScrollBarRange(std::int64_t range, PreviewScrollBar* bar, int pageSize) {
  (bar == vBar_ ? scrollRangeV_ : scrollRangeH_) = range;
  const int scaledRange = ScaleScrollValue(range, range);
  const int scaledPage = ScaleScrollValue(pageSize, range);
  // UpdatePreviewScrollBars calls this with the flag already set. Restoring the former value,
  // instead of clearing it, keeps the flag up for the rest of that call.
  const bool was = settingBars_;
  settingBars_ = true;
  // The last position is the range less one page. Where bar units equal pixels, a range of 5000
  // and a view of 600 give positions 0 to 4400.
  bar->setRange(0, std::max(0, scaledRange - scaledPage));
  bar->setPageStep(std::max(1, scaledPage));
  bar->setSingleStep(std::max(1, ScaleScrollValue(kLinePixels, range)));
  settingBars_ = was;
}

// Moves a bar without moving the view: the flag makes OnBarMoved ignore the valueChanged that
// setValue emits.
void PreviewPane::SetBarPosition(PreviewScrollBar* bar, int position) {
  const bool was = settingBars_;
  settingBars_ = true;
  bar->setValue(position);
  settingBars_ = was;
}

// The stack corrects its offsets first and the bars are then set from them, so a bar shows the
// corrected place and not the one asked for.
void PreviewPane::KeepOffsetsInRange() {
  PreviewSession* session = UsableSession();
  if (!session) return;
  CPageStack& stack = session->Stack();
  stack.KeepOffsetsInRange(static_cast<float>(ViewWidth()), static_cast<float>(ViewHeight()));
  if (vBar_->isVisible()) {
    SetBarPosition(vBar_,
                   ScaleScrollValue(static_cast<std::int64_t>(stack.ScrollY()), scrollRangeV_));
  }
  if (hBar_->isVisible()) {
    SetBarPosition(hBar_,
                   ScaleScrollValue(static_cast<std::int64_t>(stack.ScrollX()), scrollRangeH_));
  }
}

// The bar is not set again from the offset: the user may still be dragging its thumb, and rounding
// between units and pixels could make it jump.
void PreviewPane::OnBarMoved(bool vertical, int position) {
  if (settingBars_) return;
  PreviewSession* session = UsableSession();
  if (!session) return;
  CPageStack& stack = session->Stack();
  const std::int64_t range = vertical ? scrollRangeV_ : scrollRangeH_;
  // Converting bar units back to pixels can round past the end, so the result is held to the last
  // full view: 5000 pixels of content in a view of 600 stop at 4400.
  const std::int64_t limit =
      std::max<std::int64_t>(0, range - (vertical ? ViewHeight() : ViewWidth()));
  const float pixels = static_cast<float>(std::min(ScrollPixels(position, range), limit));
  if (vertical) {
    stack.SetScrollY(pixels);
  } else {
    stack.SetScrollX(pixels);
  }
  RenderPreview();
}

// Takes points, 72 to the inch, and the stack wants pixels: at zoom 144, 100 points become 200
// pixels. The session is not checked here, so callers make sure there is one.
void PreviewPane::ScrollToPoints(float y) {
  CPageStack& stack = UsableSession()->Stack();
  stack.SetScrollY(y * stack.Zoom() / 72.0f);
  KeepOffsetsInRange();
  RenderPreview();
}

void PreviewPane::OnWheel(int delta) {
  PreviewSession* session = UsableSession();
  if (!session) return;
  const CPageStack& stack = session->Stack();
  // Pages that fit the view's height stay where they are centred.
  if (!(stack.GetExtent().y > ViewHeight())) return;
  // A positive turn moves toward the top. Dividing by the zoom keeps the step the same on screen:
  // one notch is 30 points at zoom 72 and 15 points at zoom 144, both 30 pixels.
  const float y = stack.GetScrollPoints().y - delta * 72.0f / (kWheelNotchDivisor * stack.Zoom());
  ScrollToPoints(y);
}

void PreviewPane::OnKeyScroll(bool down) {
  PreviewSession* session = UsableSession();
  if (!session) return;
  const CPageStack& stack = session->Stack();
  if (!(stack.GetExtent().y > ViewHeight())) return;
  const float step = kLinePixels * 72.0f / stack.Zoom();
  ScrollToPoints(stack.GetScrollPoints().y + (down ? step : -step));
}

void PreviewPane::ZoomBy(float step) {
  PreviewSession* session = UsableSession();
  if (!session) return;
  // Near a limit the step is cut short: 636 + 12 gives 640.
  ZoomTo(std::clamp(session->Stack().Zoom() + step, kMinZoom, kMaxZoom));
}

// Takes the zoom as given, without holding it to kMinZoom and kMaxZoom; ZoomBy does that before
// calling. The negated test turns away NaN as well as zero and negative values.
void PreviewPane::ZoomTo(float zoom) {
  PreviewSession* session = UsableSession();
  if (!session || !(zoom > 0)) return;
  CPageStack& stack = session->Stack();
  // The view keeps its place: the document point at its top left corner stays there.
  stack.ZoomAbout(zoom, ViewPoint{0, 0});
  const PagePoint extent = stack.GetExtent();
  UpdatePreviewScrollBars(extent.x, extent.y);
  KeepOffsetsInRange();
  RenderPreview();
}

// `pivot` is measured from the view's top left corner. Near the document's edges, or where the
// content fits the view, KeepOffsetsInRange may still shift the point away from the pivot.
void PreviewPane::ZoomByAbout(float step, QPoint pivot) {
  PreviewSession* session = UsableSession();
  if (!session) return;
  CPageStack& stack = session->Stack();
  const float zoom = std::clamp(stack.Zoom() + step, kMinZoom, kMaxZoom);
  stack.ZoomAbout(zoom, ViewPoint{pivot.x(), pivot.y()});
  const PagePoint extent = stack.GetExtent();
  UpdatePreviewScrollBars(extent.x, extent.y);
  KeepOffsetsInRange();
  RenderPreview();
}

// The zoom is in pixels per inch and 72 counts as 100 percent, so a zoom of 108 gives 150.
int PreviewPane::ZoomPercent() const {
  PreviewSession* session = UsableSession();
  return session ? static_cast<int>(std::lround(session->Stack().Zoom() * 100.0f / 72.0f)) : 0;
}

void PreviewPane::FitWidth() {
  PreviewSession* session = UsableSession();
  if (!session) return;
  CPageStack& stack = session->Stack();
  // Read before the zoom changes, while offset and page tops still belong together. When no page
  // is found, page 1 is used.
  const int page = std::max(1, stack.PageAtOffset(ViewHeight()));
  const int w = area_.width();
  const int h = area_.height();
  float zoom = stack.FitWidthZoom(0, 0, w, h);
  // Sets the zoom on trial, since the extent tested next follows the stack's zoom.
  stack.SetZoom(zoom);
  // Pages taller than the view bring the vertical bar, which takes its share of the width.
  if (stack.GetExtent().y > h) zoom = stack.FitWidthZoom(0, 0, w - barThickness_, h);
  ApplyFitZoom(zoom, page);
}

void PreviewPane::FitPage() {
  PreviewSession* session = UsableSession();
  if (!session) return;
  CPageStack& stack = session->Stack();
  const int page = std::max(1, stack.PageAtOffset(ViewHeight()));
  const PagePoint size = stack.GetPageSize(page);
  // Keeps the divisions below from a zero or negative page size.
  if (!(size.x > 0 && size.y > 0)) return;
  // Several pages never fit at once: the vertical bar is there and takes its share.
  const float w = static_cast<float>(area_.width() - (stack.PageCount() > 1 ? barThickness_ : 0));
  const float h = static_cast<float>(area_.height());
  // The tighter side decides. A page of 612 by 792 in a space of 784 by 600 gives 1.28 and 0.76;
  // the smaller, times 72, is a zoom of about 54.5.
  ApplyFitZoom(std::min(w / size.x, h / size.y) * 72.0f, page);
}

// Callers make sure of a session. The zoom is set first because extent and page top both depend on
// it. Where the clamp changes the zoom, the page no longer fits exactly.
void PreviewPane::ApplyFitZoom(float zoom, int page) {
  CPageStack& stack = UsableSession()->Stack();
  stack.SetZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
  const PagePoint extent = stack.GetExtent();
  UpdatePreviewScrollBars(extent.x, extent.y);
  stack.SetScrollX(0);
  stack.SetScrollY(stack.PageTopPixels(page));
  KeepOffsetsInRange();
  RenderPreview();
}

void PreviewPane::GoToPage(int n) {
  PreviewSession* session = UsableSession();
  if (!session) return;
  CPageStack& stack = session->Stack();
  const float z = stack.Zoom();
  const int count = stack.PageCount();
  if (n < 0) {
    const int current = stack.PageAtOffset(ViewHeight());
    if (n == -2) n = current - 1;
    if (n == -1) n = current + 1;
  }
  // Numbers outside the document go to its nearest end: in a file of 10 pages, 0 becomes 1 and 11
  // becomes 10. Next on the last page and previous on the first therefore stay there.
  n = n >= 1 ? std::min(n, count) : 1;
  float top = stack.PageTopPoints(n, z, 0);
  // The lowest top, in points, that still fills the view. With an extent of 5000 pixels, a view of
  // 600 and zoom 144 it is 4400 / 2 = 2200, so a short last page is shown at the bottom of the
  // view, not at its top.
  const float limit = (stack.GetExtent().y - ViewHeight()) / (z / 72.0f);
  top = std::min(top, limit);
  stack.SetScrollY(z * top / 72.0f);
  if (vBar_->isVisible()) {
    SetBarPosition(vBar_,
                   ScaleScrollValue(static_cast<std::int64_t>(std::max(0.0f, stack.ScrollY())),
                                    scrollRangeV_));
  }
  RenderPreview();
}

void PreviewPane::RotateCurrentPage(bool left) {
  CFileEntry* entry = UsableEntry();
  if (!entry) return;
  CPageStack& stack = UsableSession()->Stack();
  if (stack.PageCount() < 1) return;
  const int page = stack.PageAtOffset(ViewHeight());
  // A left turn adds 90, and the sum is folded back into 0 to 270: 270 turned left becomes 0, and
  // 0 turned right becomes 270.
  int rotation = entry->Edits().Rotation(page) + (left ? 90 : -90);
  if (rotation >= 360) rotation -= 360;
  if (rotation < 0) rotation += 360;
  entry->Edits().SetRotation(page, rotation);
  // A quarter turn swaps the page's width and height, so the stack has to measure again before
  // extent and page tops are read.
  stack.UpdateExtent();
  const PagePoint extent = stack.GetExtent();
  const float w = static_cast<float>(ViewWidth());
  const float h = static_cast<float>(ViewHeight());
  // These offsets use the view as it was before the bars change; KeepOffsetsInRange corrects them
  // afterwards for the new size.
  stack.SetScrollX(extent.x < w ? -(w - extent.x) / 2 : 0);
  stack.SetScrollY(extent.y < h ? -(h - extent.y) / 2 : std::max(0.0f, stack.PageTopPixels(page)));
  UpdatePreviewScrollBars(extent.x, extent.y);
  KeepOffsetsInRange();
  RenderPreview();
}
