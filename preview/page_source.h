#pragma once
// What the page stack needs of a document: its page count, each page's size in points and a
// picture of a page, or of a rectangle of one, at a resolution. The document processor serves it
// in the program; tests give pages of their own.
#include "foundation/bitmap_ops.h"

struct PixelSize {
  int width = 0;
  int height = 0;
};

// A rectangle of a picture's pixels: left and top included, right and bottom not.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

// `rect` cut to a picture of `size`.
PixelRect ClipToPicture(PixelRect rect, PixelSize size);

class PageSource {
 public:
  virtual ~PageSource() = default;
  // The number of pages; 0 or negative when the document did not open.
  virtual int PageCount() const = 0;
  // The unrotated size of page `page` (1-based) in points; false when the page cannot be read.
  virtual bool PageSize(int page, float& width, float& height) = 0;
  // Page `page` at `dpi`, rows top to bottom; empty when it cannot be rendered.
  virtual Rgb32Image RenderPage(int page, float dpi) = 0;
  // The pixel size of RenderPage's picture of page `page` at `dpi` (width and height 0 when the
  // page cannot be measured). By default the page's points at dpi, rounded up as the PDF library
  // rounds a page's box to whole pixels.
  virtual PixelSize PictureSize(int page, float dpi);
  // The pixels `part` of that picture, cut to the picture, rows top to bottom; empty when they
  // cannot be rendered. By default the whole page is rendered and the part copied out of it.
  virtual Rgb32Image RenderPart(int page, float dpi, const PixelRect& part);
  // Paints the pixels `part` of that picture (cut to the picture and to the target) onto the
  // top-left corner of `target`, which holds white: the stack renders into pictures it keeps or
  // reuses, so nothing is copied on the way. False when nothing could be painted. By default
  // RenderPart's picture is copied in.
  virtual bool PaintPart(int page, float dpi, const PixelRect& part, Rgb32View target);
  // The pages first to last (none when last < first) are the ones shown now: a source that
  // keeps what it prepared for rendering pages (their recorded drawing) frees it for the other
  // pages. By default nothing is kept.
  virtual void KeepPreparedPages(int /*first*/, int /*last*/) {}
};

// What the page stack reads from and records into the file it shows.
class PageViewHost {
 public:
  virtual ~PageViewHost() = default;
  // 0, 90, 180 or 270 degrees counter-clockwise.
  virtual int PageRotation(int page) const = 0;
  // The horizontal offset of a drawn page inside the view, in pixels.
  virtual void RecordPageOffsetX(int page, int offsetX) = 0;
};
