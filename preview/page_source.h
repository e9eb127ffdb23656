#pragma once
// What the page stack needs of a document: its page count, each page's size in points and a
// picture of a page at a resolution. The document processor serves it in the program; tests give
// pages of their own.
#include "foundation/bitmap_ops.h"

class PageSource {
 public:
  virtual ~PageSource() = default;
  // The number of pages; 0 or negative when the document did not open.
  virtual int PageCount() const = 0;
  // The unrotated size of page `page` (1-based) in points; false when the page cannot be read.
  virtual bool PageSize(int page, float& width, float& height) = 0;
  // Page `page` at `dpi`, rows top to bottom; empty when it cannot be rendered.
  virtual Rgb32Image RenderPage(int page, float dpi) = 0;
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
