// The page stack's geometry and composition. Pages are measured once through the page source and
// rendered once per zoom; RenderView walks the pages from the top and stops at the first page
// below the view once one was drawn, so only visible pages are fetched.
#include "preview/page_stack.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "preview/view_background.h"

namespace {

// A page whose size cannot be read is shown as a blank letter page.
constexpr float kUnreadablePageWidth = 612;
constexpr float kUnreadablePageHeight = 792;
// A zoom change smaller than this keeps the rendered pictures.
constexpr float kZoomKeepsPictures = 0.1f;
int Trunc(double value) { return static_cast<int>(value); }

bool IsQuarterTurnAside(int rotation) { return rotation == 90 || rotation == 270; }

}  // namespace

CPageStack::CPageStack(std::unique_ptr<PageSource> source, PageViewHost& host,
                       std::size_t cacheBytes)
    : source_(std::move(source)), host_(host), cache_(cacheBytes) {
  pageCount_ = source_ ? source_->PageCount() : 0;
  if (pageCount_ > 0) pageSizes_.assign(static_cast<std::size_t>(pageCount_), PagePoint{-1, -1});
}

PagePoint CPageStack::GetPageSize(int n) {
  if (n < 1 || n > pageCount_) return {0, 0};
  PagePoint& size = pageSizes_[static_cast<std::size_t>(n - 1)];
  if (size.x < 0 || size.y < 0) {
    float width = 0;
    float height = 0;
    if (!source_->PageSize(n, width, height) || !(width > 0) || !(height > 0)) {
      width = kUnreadablePageWidth;
      height = kUnreadablePageHeight;
    }
    size = {width, height};
  }
  if (IsQuarterTurnAside(host_.PageRotation(n))) return {size.y, size.x};
  return size;
}

void CPageStack::UpdateExtent() {
  const float k = Scale();
  float widest = 0;
  double height = 0;
  for (int i = 1; i <= pageCount_; ++i) {
    const PagePoint size = GetPageSize(i);
    widest = std::max(widest, k * size.x);
    height += static_cast<float>(k * size.y + kGapPixels);
  }
  stackWidth_ = widest;
  stackHeight_ = pageCount_ > 0 ? static_cast<float>(height - kGapPixels) : 0;
}

PagePoint CPageStack::GetScrollPoints() const {
  return {72.0f / zoom_ * scrollX_, 72.0f / zoom_ * scrollY_};
}

void CPageStack::SetZoom(float newZoom) {
  if (std::fabs(zoom_ - newZoom) > kZoomKeepsPictures) cache_.Clear();
  if (zoom_ != newZoom) pictureSizes_.clear();
  zoom_ = newZoom;
  UpdateExtent();
}

void CPageStack::ZoomAbout(float newZoom, ViewPoint pivot) {
  const float oldScale = Scale();
  // Across, the stack scales as a whole (pages are centred in it), so the pivot keeps its stack
  // position in points. Down, the gaps keep their pixels, so it keeps its page and the distance
  // below that page's top in points.
  const float acrossPoints = (scrollX_ + static_cast<float>(pivot.x)) / oldScale;
  const float down = scrollY_ + static_cast<float>(pivot.y);
  int page = 1;
  float belowTopPoints = 0;
  float top = 0;
  for (int i = 1; i <= pageCount_; ++i) {
    const float bottom = top + oldScale * GetPageSize(i).y;
    if (down < bottom || i == pageCount_) {
      page = i;
      belowTopPoints = std::max(0.0f, down - top) / oldScale;
      break;
    }
    top = bottom + kGapPixels;
  }
  SetZoom(newZoom);
  const float newScale = Scale();
  scrollX_ = acrossPoints * newScale - static_cast<float>(pivot.x);
  scrollY_ = PageTopPixels(page) + belowTopPoints * newScale - static_cast<float>(pivot.y);
}

void CPageStack::KeepOffsetsInRange(float viewWidth, float viewHeight) {
  scrollX_ = stackWidth_ < viewWidth ? -(viewWidth - stackWidth_) / 2
                                     : std::clamp(scrollX_, 0.0f, stackWidth_ - viewWidth);
  scrollY_ = stackHeight_ < viewHeight ? -(viewHeight - stackHeight_) / 2
                                       : std::clamp(scrollY_, 0.0f, stackHeight_ - viewHeight);
}

float CPageStack::FitWidthZoom(int left, int /*top*/, int right, int /*bottom*/) {
  float widest = 0;
  for (int i = 1; i <= pageCount_; ++i) widest = std::max(widest, GetPageSize(i).x);
  // A document without pages keeps the natural size rather than a meaningless zoom.
  if (!(widest > 0)) return 72;
  return static_cast<float>(right - left) / widest * 72.0f;
}

PagePicture CPageStack::GetPageBitmap(int n) {
  if (n < 1 || n > pageCount_) return std::make_shared<const Rgb32Image>();
  if (PagePicture cached = cache_.Find(n)) return cached;
  // The page is painted straight into the picture the cache keeps: no copy on the way.
  const PixelSize size = PictureSizeOf(n);
  std::unique_ptr<Rgb32Image> picture = picturePool_->Take(size.width, size.height, kRgb32White);
  if (picture->IsEmpty() ||
      !source_->PaintPart(n, zoom_, {0, 0, size.width, size.height}, picture->View())) {
    // A page that fails to render shows blank at its size, so the stack keeps its shape.
    GetPageSize(n);  // measures the page
    const PagePoint& upright = pageSizes_[static_cast<std::size_t>(n - 1)];
    picture->Reset(std::max(1, Trunc(Scale() * upright.x)), std::max(1, Trunc(Scale() * upright.y)),
                   kRgb32White);
  }
  PagePicture shared = picturePool_->Share(std::move(picture));
  cache_.Insert(n, shared);
  return shared;
}

PixelSize CPageStack::PictureSizeOf(int n) {
  if (pictureSizes_.size() != static_cast<std::size_t>(pageCount_))
    pictureSizes_.assign(static_cast<std::size_t>(pageCount_), PixelSize{-1, -1});
  PixelSize& size = pictureSizes_[static_cast<std::size_t>(n - 1)];
  if (size.width < 0) {
    size = source_->PictureSize(n, zoom_);
    if (size.width <= 0 || size.height <= 0) {
      // Unmeasurable: the blank stand-in's size, as for a whole page that fails to render.
      GetPageSize(n);  // measures the page
      const PagePoint& upright = pageSizes_[static_cast<std::size_t>(n - 1)];
      size = {std::max(1, Trunc(Scale() * upright.x)), std::max(1, Trunc(Scale() * upright.y))};
    }
  }
  return size;
}

bool CPageStack::ShowsInTiles(int n) {
  if (cache_.Contains(n)) return false;  // a whole picture already made is used as it is
  const PixelSize size = PictureSizeOf(n);
  const double bytes = static_cast<double>(sizeof(std::uint32_t)) * size.width * size.height;
  return bytes > static_cast<double>(wholePageBytes_);
}

void CPageStack::DrawShownPart(int n, const Rgb32Image* whole, int rotation, const PixelRect& shown,
                               Rgb32View target, int x, int y) {
  const PixelSize upright = whole ? PixelSize{whole->width, whole->height} : PictureSizeOf(n);
  const PixelRect rect = ClipToPicture(UnturnedRect(shown, rotation, upright), upright);
  if (rect.IsEmpty()) return;
  if (rotation == 0) {
    // Upright pixels go straight into the target.
    DrawUprightPart(n, whole, rect, target, x, y);
    return;
  }
  // Only the shown part is turned, never the whole page.
  Rgb32Image part(rect.Width(), rect.Height(), kRgb32White);
  DrawUprightPart(n, whole, rect, part.View(), 0, 0);
  const Rgb32Image turned = RotateRgb32(std::as_const(part).View(), static_cast<float>(rotation));
  BlitRgb32(turned.View(), 0, 0, target, x, y, turned.width, turned.height);
}

void CPageStack::DrawUprightPart(int n, const Rgb32Image* whole, const PixelRect& rect,
                                 Rgb32View target, int x, int y) {
  if (whole) {
    BlitRgb32(whole->View(), rect.left, rect.top, target, x, y, rect.Width(), rect.Height());
    return;
  }
  std::vector<PlacedTile> tiles;
  ForEachTile(n, TilesCovering(rect, kTilePixels),
              [&](const PixelRect& tile, const PicturePart& part) {
                tiles.push_back({tile, part});
              });
  // Tiles painted together are copied as one rectangle: long rows copy far faster than a tile's
  // short ones, and rows as long as both buffers' go in one copy past the caches.
  if (const PicturePart holder = CommonPicture(tiles)) {
    BlitRgb32(holder.picture->View(), holder.left + rect.left, holder.top + rect.top, target, x, y,
              rect.Width(), rect.Height());
    return;
  }
  for (const PlacedTile& placed : tiles) {
    const PixelRect& tile = placed.tile;
    const int left = std::max(tile.left, rect.left);
    const int top = std::max(tile.top, rect.top);
    BlitRgb32(placed.part.Pixels(tile.Width(), tile.Height()), left - tile.left, top - tile.top,
              target, x + left - rect.left, y + top - rect.top,
              std::min(tile.right, rect.right) - left, std::min(tile.bottom, rect.bottom) - top);
  }
}

PicturePart CPageStack::CommonPicture(const std::vector<PlacedTile>& tiles) {
  if (tiles.empty()) return {};
  const PicturePart& first = tiles.front().part;
  const int originX = first.left - tiles.front().tile.left;
  const int originY = first.top - tiles.front().tile.top;
  for (const PlacedTile& placed : tiles) {
    if (placed.part.picture != first.picture || placed.part.left - placed.tile.left != originX ||
        placed.part.top - placed.tile.top != originY)
      return {};
  }
  return PicturePart{first.picture, originX, originY};
}

void CPageStack::ForEachTile(int n, const TileSpan& span, const TileVisitor& visit) {
  const PixelSize pictureSize = PictureSizeOf(n);
  const int columns = span.lastColumn - span.firstColumn + 1;
  // Held here whatever the cache drops while the missing ones are added.
  std::vector<PicturePart> tiles;
  PixelRect missing{pictureSize.width, pictureSize.height, 0, 0};
  for (int row = span.firstRow; row <= span.lastRow; ++row) {
    for (int column = span.firstColumn; column <= span.lastColumn; ++column) {
      tiles.push_back(cache_.FindPart(PictureKey{n, column, row}));
      if (tiles.back()) continue;
      const PixelRect tile = TileRect(column, row, kTilePixels);
      missing = {std::min(missing.left, tile.left), std::min(missing.top, tile.top),
                 std::max(missing.right, tile.right), std::max(missing.bottom, tile.bottom)};
    }
  }
  missing = ClipToPicture(missing, pictureSize);
  PagePicture painted;
  if (!missing.IsEmpty()) {
    // The missing tiles are painted together, in one replay over the rectangle they cover, so
    // that a page's pixels do not depend on where its tiles' borders fall. The tiles keep their
    // places in that picture rather than copies of their pixels. A part that fails to render
    // leaves its tiles blank, as a whole page that fails shows blank.
    std::unique_ptr<Rgb32Image> picture =
        picturePool_->Take(missing.Width(), missing.Height(), kRgb32White);
    if (!picture->IsEmpty() && !source_->PaintPart(n, zoom_, missing, picture->View()))
      FillRgb32(picture->View(), kRgb32White);
    painted = picturePool_->Share(std::move(picture));
  }
  for (std::size_t at = 0; at < tiles.size(); ++at) {
    const int column = span.firstColumn + static_cast<int>(at) % columns;
    const int row = span.firstRow + static_cast<int>(at) / columns;
    const PixelRect tile = ClipToPicture(TileRect(column, row, kTilePixels), pictureSize);
    if (!tiles[at]) {
      // The tile lies inside `missing`, so the painted picture holds every one of its pixels.
      tiles[at] = PicturePart{painted, tile.left - missing.left, tile.top - missing.top};
      cache_.Insert(PictureKey{n, column, row}, tiles[at]);
    }
    visit(tile, tiles[at]);
  }
}

float CPageStack::PageTopPixels(int n) {
  const float k = Scale();
  float top = 0;
  for (int j = 1; j < n && j <= pageCount_; ++j)
    top += static_cast<float>(k * GetPageSize(j).y + kGapPixels);
  return top;
}

float CPageStack::PageTopPoints(int n, float a, float b) {
  float top = 0;
  for (int j = 1; j < n && j <= pageCount_; ++j) top += GetPageSize(j).y + 720.0f / zoom_;
  if (b >= 0) return top + b;
  return top + b * zoom_ / a;
}

StackView CPageStack::RenderView(float viewWidth, float viewHeight) {
  StackView view;
  view.picture =
      Rgb32Image(std::max(1, Trunc(viewWidth)), std::max(1, Trunc(viewHeight)), kBackground);
  if (view.picture.IsEmpty()) return view;
  view.centrePage = ComposeView(viewWidth, viewHeight, view.picture.View());
  return view;
}

void CPageStack::DropPictures() {
  cache_.Clear();
  picturePool_->Release();  // after the cache, which gave its pictures back
  source_->KeepPreparedPages(0, -1);
}

void CPageStack::ForgetPictures() {
  cache_.Clear();
  source_->KeepPreparedPages(0, -1);
}

int CPageStack::ComposeView(float viewWidth, float viewHeight, Rgb32View target) {
  const ViewPlan plan = PlanView(viewWidth, viewHeight);
  DrawPlan(plan, target);
  // What the source prepared for pages no longer shown is freed; the shown pages keep theirs
  // for their next tiles and the next zoom.
  source_->KeepPreparedPages(plan.firstShown, plan.lastShown);
  return plan.centrePage;
}

SharedView CPageStack::ShareView(float viewWidth, float viewHeight) {
  const ViewPlan plan = PlanView(viewWidth, viewHeight);
  SharedView shared = ShareFromOnePicture(plan);
  source_->KeepPreparedPages(plan.firstShown, plan.lastShown);
  return shared;
}

CPageStack::ViewPlan CPageStack::PlanView(float viewWidth, float viewHeight) {
  ViewPlan plan;
  plan.width = std::max(1, Trunc(viewWidth));
  plan.height = std::max(1, Trunc(viewHeight));
  const float k = Scale();
  double destY = viewHeight > stackHeight_ ? -scrollY_ : 0;
  const int viewLeft = Trunc(scrollX_);
  const int viewTop = Trunc(scrollY_);
  const int viewRight = Trunc(scrollX_ + viewWidth);
  const int viewBottom = Trunc(viewHeight + scrollY_);
  double top = 0;  // of the current page in the stack
  for (int i = 1; i <= pageCount_; ++i) {
    const float pageHeight = k * GetPageSize(i).y;
    if (!(viewBottom > top && viewTop < top + pageHeight)) {
      if (!plan.pages.empty()) break;
      top += pageHeight + kGapPixels;
      continue;
    }
    PlacedPage placed;
    placed.page = i;
    placed.rotation = host_.PageRotation(i);
    // A whole picture is kept upright; a turned page shows its shown part turned.
    if (!ShowsInTiles(i)) placed.whole = GetPageBitmap(i);
    const PixelSize upright =
        placed.whole ? PixelSize{placed.whole->width, placed.whole->height} : PictureSizeOf(i);
    const bool aside = IsQuarterTurnAside(placed.rotation);
    const int bw = aside ? upright.height : upright.width;
    const int bh = aside ? upright.width : upright.height;
    placed.turned = {bw, bh};
    const int pageLeft = std::max(0, (viewRight - viewLeft - bw) / 2);
    const int pageTop = Trunc(top);
    const int visibleLeft = std::max(pageLeft, viewLeft);
    const int visibleRight = std::min(pageLeft + bw, viewRight);
    const int visibleTop = std::max(pageTop, viewTop);
    const int visibleBottom = std::min(pageTop + bh, viewBottom);
    const int middleX = visibleLeft + (visibleRight - visibleLeft) / 2;
    const int middleY = viewTop + (viewBottom - viewTop + 10) / 2;
    if (middleX >= visibleLeft && middleX < visibleRight && middleY >= visibleTop &&
        middleY < visibleBottom) {
      plan.centrePage = i;
    }
    double destX = (stackWidth_ - bw) * 0.5 - scrollX_;
    double copyWidth = std::min<double>(bw, scrollX_ + viewWidth);
    double sourceX = 0;
    if (destX < 0) {
      sourceX = -destX;
      destX = 0;
      copyWidth = viewWidth;
    }
    host_.RecordPageOffsetX(i, Trunc(0.5 * Trunc(stackWidth_ - bw)));
    placed.destX = Trunc(destX);
    placed.destY = Trunc(destY);
    placed.sourceX = Trunc(sourceX);
    placed.sourceY = Trunc(visibleTop - top);
    placed.copyWidth = Trunc(copyWidth);
    // The pixels below are all drawn from the page (both ways of drawing it copy at least this
    // much), so the background leaves them out.
    const double shownWidth = std::min<double>(copyWidth, bw - sourceX);
    const int shownHeight = std::max(0, visibleBottom - visibleTop);
    placed.covered = {placed.destX, placed.destY, placed.destX + std::max(0, Trunc(shownWidth)),
                      placed.destY + shownHeight};
    placed.edges.left = sourceX == 0;
    placed.edges.right = sourceX + copyWidth >= bw;
    placed.edges.top = visibleTop == pageTop;
    placed.edges.bottom = visibleBottom == pageTop + bh;
    plan.pages.push_back(std::move(placed));
    if (plan.firstShown == 0) plan.firstShown = i;
    plan.lastShown = i;
    destY += (visibleBottom - visibleTop) + kGapPixels;
    top += bh + kGapPixels;
  }
  return plan;
}

void CPageStack::DrawPlan(const ViewPlan& plan, Rgb32View target) {
  ViewBackground background(target, kBackground);
  for (const PlacedPage& placed : plan.pages) {
    background.PaintAround(placed.covered);
    const int shownHeight = placed.covered.Height();
    if (!placed.whole || placed.rotation != 0) {
      const PixelRect shown =
          ClipToPicture({placed.sourceX, placed.sourceY, placed.sourceX + placed.copyWidth,
                         placed.sourceY + shownHeight},
                        placed.turned);
      if (!shown.IsEmpty()) {
        DrawShownPart(placed.page, placed.whole.get(), placed.rotation, shown, target, placed.destX,
                      placed.destY);
      }
    } else {
      BlitRgb32(placed.whole->View(), placed.sourceX, placed.sourceY, target, placed.destX,
                placed.destY, placed.copyWidth, shownHeight);
    }
    PaintEdgeLines(target, PageEdgeLines(placed.covered, placed.edges, target.width, target.height),
                   kPageEdge);
  }
  background.PaintRest();
}

SharedView CPageStack::ShareFromOnePicture(const ViewPlan& plan) {
  if (plan.pages.size() != 1) return {};
  const PlacedPage& placed = plan.pages.front();
  // One upright page over every pixel of the view: no background, no turning.
  const PixelRect& covered = placed.covered;
  if (placed.rotation != 0 || covered.left > 0 || covered.top > 0 || covered.right < plan.width ||
      covered.bottom < plan.height)
    return {};
  const PixelRect need{placed.sourceX, placed.sourceY, placed.sourceX + plan.width,
                       placed.sourceY + plan.height};
  if (need.left < 0 || need.top < 0 || need.right > placed.turned.width ||
      need.bottom > placed.turned.height)
    return {};
  // Where the page's pixel (0, 0) lies in the picture that holds the view.
  PagePicture holder = placed.whole;
  int originX = 0;
  int originY = 0;
  if (!holder) {
    std::vector<PlacedTile> tiles;
    ForEachTile(placed.page, TilesCovering(need, kTilePixels),
                [&](const PixelRect& tile, const PicturePart& part) {
                  tiles.push_back({tile, part});
                });
    const PicturePart common = CommonPicture(tiles);
    if (!common) return {};
    holder = common.picture;
    originX = common.left;
    originY = common.top;
  }
  const int left = originX + need.left;
  const int top = originY + need.top;
  if (left < 0 || top < 0 || left + plan.width > holder->width ||
      top + plan.height > holder->height)
    return {};
  SharedView shared;
  shared.rows = {holder->pixels.data() + static_cast<std::size_t>(top) * holder->width + left,
                 plan.width, plan.height, holder->width};
  shared.holder = std::move(holder);
  shared.edgeLines = PageEdgeLines(covered, placed.edges, plan.width, plan.height);
  shared.centrePage = plan.centrePage;
  return shared;
}

int CPageStack::PageAtPoint(int x, int y) {
  const float k = Scale();
  const float stackY = y + scrollY_;
  float top = 0;
  for (int i = 1; i <= pageCount_; ++i) {
    const PagePoint size = GetPageSize(i);
    const float bottom = top + k * size.y;
    if (stackY > bottom) {
      top = bottom + kGapPixels;
      continue;
    }
    if (stackY < top) return 0;
    if (scrollX_ >= 0) return i;
    return (-scrollX_ < x && x < k * size.x - scrollX_) ? i : 0;
  }
  return 0;
}

int CPageStack::PageAtOffset(float viewHeight) {
  const float k = Scale();
  const float middle = scrollY_ + viewHeight * 0.5f;
  float top = 0;
  for (int i = 1; i < pageCount_; ++i) {
    const float next = top + k * GetPageSize(i).y + kGapPixels;
    if (top < middle && middle < next) return i;
    top = next;
  }
  return pageCount_;
}

float CPageStack::CentringPoints(float displayedWidth) const {
  const float stackPoints = stackWidth_ * 72.0f / zoom_;
  return stackPoints > displayedWidth ? (stackPoints - displayedWidth) * 0.5f : 0;
}

PagePoint CPageStack::ViewToPage(ViewPoint point, int n) {
  if (n < 1 || n > pageCount_) return {0, 0};
  const PagePoint size = GetPageSize(n);
  const float u = (scrollX_ + point.x) * 72.0f / zoom_;
  const float v = (point.y + scrollY_ - PageTopPixels(n)) * 72.0f / zoom_;
  const float c = CentringPoints(size.x);
  switch (host_.PageRotation(n)) {
    case 0: return {u - c, v};
    case 90: return {size.y - v, u};
    case 180: return {size.x - (u - c), size.y - v};
    case 270: return {v, size.x - u};
    default: return {0, 0};
  }
}

ViewPoint CPageStack::PageToView(PagePoint point, int n) {
  if (n < 1 || n > pageCount_) return {0, 0};
  const float k = Scale();
  const PagePoint size = GetPageSize(n);
  const float top = PageTopPixels(n);
  const float c = CentringPoints(size.x);
  switch (host_.PageRotation(n)) {
    case 0: return {Trunc(k * point.x - scrollX_ + k * c), Trunc(top + k * point.y - scrollY_)};
    case 90: return {Trunc(k * point.y - scrollX_), Trunc(top + k * (size.y - point.x) - scrollY_)};
    case 180:
      return {Trunc(k * (size.x - point.x) - scrollX_ + k * c),
              Trunc(top + k * (size.y - point.y) - scrollY_)};
    case 270:
      return {Trunc(k * (size.x - point.y) - scrollX_), Trunc(top + k * point.x - scrollY_)};
    default: return {0, 0};
  }
}
