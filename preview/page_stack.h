#pragma once
// The preview's view of one PDF file: its pages stacked top to bottom with a 10-pixel gap, each
// centred across, shown at one zoom and scrolled by two offsets. It renders pages through its
// page source, keeps the rendered pictures in a byte-bounded cache, composes the visible part of
// the stack into one picture of the view's size, and converts points between the view (pixels)
// and a page (points). A page whose whole picture would be large is rendered in square tiles,
// only those the view shows, and only the shown part is turned for a rotated page. Main thread
// only; no Qt, so the core's tests run it.
//
// Units: page sizes and page points are PDF points; the view and the stack are pixels. With
// k = zoom / 72 a length of p points is k * p pixels. Negative scroll offsets place a stack that
// is smaller than the view inside it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/bitmap_ops.h"
#include "model/geometry.h"
#include "preview/page_cache.h"
#include "preview/page_edges.h"
#include "preview/page_source.h"
#include "preview/page_tiles.h"
#include "preview/picture_pool.h"

// Rendered pages kept per preview: two letter pages at the highest zoom, many at ordinary ones.
constexpr std::size_t kPreviewCacheBytes = std::size_t{320} << 20;
// Larger page pictures (a letter page beyond about 180 dpi, a little more than fit-width in a
// large window) are rendered in tiles: a view shows a part of them, and rendering the whole page
// costs a tenth of a second at that size and seconds at the top zoom.
constexpr std::size_t kWholePageBytes = std::size_t{12} << 20;
// The side of a tile in pixels: a megabyte each, a dozen or so cover a view.
constexpr int kTilePixels = 512;

// The composed view and the page whose visible part holds the view's vertical middle (0 when
// that point falls into a gap or outside every page).
struct StackView {
  Rgb32Image picture;
  int centrePage = 0;
};

// A view shown straight from the rows of one kept picture, without composing a copy: the usual
// case when one page fills the view. `holder` keeps the rows alive (and their buffer out of the
// spares) for as long as it is held; the rows are read only. The window draws `edgeLines` (view
// pixels) over the rows in CPageStack::kPageEdge. Empty (no holder) when the view must be
// composed: it spans several pictures, shows the background or a turned page.
struct SharedView {
  PagePicture holder;
  Rgb32ConstView rows;  // the view's width and height; the stride of the picture
  std::vector<PixelRect> edgeLines;
  int centrePage = 0;
  explicit operator bool() const { return holder != nullptr; }
};

class CPageStack {
 public:
  static constexpr float kGapPixels = 10;
  static constexpr std::uint32_t kBackground = 0xFF565656u;
  // The line on a page's outermost pixels where the view shows the page's own edge: a white
  // page stays apart from the view's edges when it fills the width.
  static constexpr std::uint32_t kPageEdge = 0xFF9A9A9Au;

  CPageStack(std::unique_ptr<PageSource> source, PageViewHost& host,
             std::size_t cacheBytes = kPreviewCacheBytes);

  // Pages whose whole picture takes more bytes than `bytes` are shown in tiles (default
  // kWholePageBytes); the largest size_t keeps whole pages at every zoom.
  void SetWholePageLimit(std::size_t bytes) { wholePageBytes_ = bytes; }

  int PageCount() const { return pageCount_; }

  // The visible part of the stack at the current zoom and offsets, viewWidth x viewHeight.
  StackView RenderView(float viewWidth, float viewHeight);
  // The same picture composed into `target` (trunc(viewWidth) x trunc(viewHeight), at least one
  // pixel each way), so that a caller may keep one buffer for every view it shows. Returns the
  // page at the view's middle (StackView::centrePage).
  int ComposeView(float viewWidth, float viewHeight, Rgb32View target);
  // The same view as the rows of the one picture it lies within, when it does (see SharedView);
  // an empty one when it must be composed. Either way the pages it shows are rendered and kept.
  SharedView ShareView(float viewWidth, float viewHeight);
  // The 1-based page under a view point; 0 in a gap or outside every page.
  int PageAtPoint(int x, int y);
  // The page at the middle of a view of height viewHeight; the last page when none holds it.
  int PageAtOffset(float viewHeight);
  // Page points of a view point on page n, and back (results truncated toward zero).
  PagePoint ViewToPage(ViewPoint point, int n);
  ViewPoint PageToView(PagePoint point, int n);
  // The zoom at which the widest displayed page fills (right - left) pixels.
  float FitWidthZoom(int left, int top, int right, int bottom);
  void UpdateExtent();
  PagePoint GetExtent() const { return {stackWidth_, stackHeight_}; }
  // The scroll offsets in points.
  PagePoint GetScrollPoints() const;
  // Stores the zoom and recomputes the extent; a change of more than 0.1 drops the pictures.
  void SetZoom(float newZoom);
  float Zoom() const { return zoom_; }
  // Zooms to newZoom keeping the document point under the view point `pivot` under it: the
  // offsets follow, left unclamped for KeepOffsetsInRange. A pivot in the gap above a page
  // keeps that page's top there; one above the first page keeps the first page's top.
  void ZoomAbout(float newZoom, ViewPoint pivot);
  // The scroll offsets in pixels at the current zoom.
  float ScrollX() const { return scrollX_; }
  float ScrollY() const { return scrollY_; }
  void SetScrollX(float x) { scrollX_ = x; }
  void SetScrollY(float y) { scrollY_ = y; }
  // Centres the stack along an axis where it is smaller than the view (a negative offset) and
  // keeps the offset between 0 and the extent less the view elsewhere.
  void KeepOffsetsInRange(float viewWidth, float viewHeight);
  // The picture of page n at the current zoom, rendered on a miss; a blank page of the page's
  // size when rendering fails, an empty one for a page that does not exist. Never rotated.
  PagePicture GetPageBitmap(int n);
  // The displayed size of page n in points (width and height swapped at 90 and 270 degrees).
  PagePoint GetPageSize(int n);
  // The top of page n in points, plus an in-page offset b: points when b >= 0, else pixels at
  // zoom a.
  float PageTopPoints(int n, float a, float b);
  // The top of page n in stack pixels.
  float PageTopPixels(int n);

  const PageCache& Cache() const { return cache_; }
  // Frees the rendered pictures and what the source keeps for rendering (the file is no longer
  // shown); they are made again on need.
  void DropPictures();
  // Drops the rendered pictures and what the source keeps for rendering, so that every page is
  // rendered anew as a page never shown before, but keeps the stack's spare buffers as a
  // preview that goes on showing the file keeps them.
  void ForgetPictures();

 private:
  // One visible page's place in a view: which of its pixels go where, and which of its edges
  // show.
  struct PlacedPage {
    int page = 0;
    int rotation = 0;
    PagePicture whole;  // null for a page shown in tiles
    PixelSize turned;   // its picture's size as shown
    int destX = 0;      // the view pixel of the shown part's top left corner
    int destY = 0;
    int sourceX = 0;  // the shown part's top left corner in the turned picture
    int sourceY = 0;
    int copyWidth = 0;  // columns copied (cut to the picture when drawn)
    PixelRect covered;  // the view pixels drawn from the page
    PageEdges edges;
  };
  // What a view shows, worked out before anything is drawn, so that a view within one picture
  // can be shared rather than composed.
  struct ViewPlan {
    int width = 1;  // view pixels
    int height = 1;
    std::vector<PlacedPage> pages;
    int centrePage = 0;
    int firstShown = 0;
    int lastShown = -1;
  };
  ViewPlan PlanView(float viewWidth, float viewHeight);
  void DrawPlan(const ViewPlan& plan, Rgb32View target);
  // The rows of the one picture that holds every pixel of a plan's single upright page filling
  // the view; empty when there is no such picture.
  SharedView ShareFromOnePicture(const ViewPlan& plan);
  float Scale() const { return zoom_ / 72.0f; }
  // The horizontal centring of page n inside the stack, in points.
  float CentringPoints(float displayedWidth) const;
  // The pixel size of page n's upright picture at the current zoom, measured once per zoom.
  PixelSize PictureSizeOf(int n);
  bool ShowsInTiles(int n);
  // Copies the pixels `shown` of page n's picture turned by `rotation` to (x, y) of `target`,
  // from its whole upright picture `whole`, or from tiles when that is null.
  void DrawShownPart(int n, const Rgb32Image* whole, int rotation, const PixelRect& shown,
                     Rgb32View target, int x, int y);
  // Copies the pixels `rect` (inside the picture) of page n's upright picture to (x, y) of
  // `target`, from `whole` or from tiles when that is null.
  void DrawUprightPart(int n, const Rgb32Image* whole, const PixelRect& rect, Rgb32View target,
                       int x, int y);
  // Visits the tiles of `span` row by row with their rectangles (cut to the picture) and
  // places in the pictures that hold them: kept ones from the cache, missing ones rendered in one
  // call for the rectangle they cover together, into one picture that each of them is kept as a
  // part of.
  using TileVisitor = std::function<void(const PixelRect& tile, const PicturePart& part)>;
  void ForEachTile(int n, const TileSpan& span, const TileVisitor& visit);
  // A tile as ForEachTile visits it: its rectangle and the place of its pixels.
  struct PlacedTile {
    PixelRect tile;
    PicturePart part;
  };
  // The one picture that holds every one of `tiles` with the page picture's pixels at one
  // place (tiles painted together), its left and top where the page picture's pixel (0, 0)
  // falls in it (either may be negative); empty when the tiles lie in several pictures or at
  // several places.
  static PicturePart CommonPicture(const std::vector<PlacedTile>& tiles);

  float zoom_ = 72;
  float scrollX_ = 0;
  float scrollY_ = 0;
  std::unique_ptr<PageSource> source_;
  PageViewHost& host_;
  int pageCount_ = 0;
  std::vector<PagePoint> pageSizes_;  // unrotated; negative until asked
  PageCache cache_;
  std::size_t wholePageBytes_ = kWholePageBytes;
  std::vector<PixelSize> pictureSizes_;  // at the current zoom; width -1 until asked
  // Buffers of pictures the cache let go of, for the next pictures.
  std::shared_ptr<PicturePool> picturePool_ = std::make_shared<PicturePool>();
  float stackWidth_ = 0;
  float stackHeight_ = 0;
};
