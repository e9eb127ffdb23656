#pragma once
// The view's background, painted ahead of the pages band by band and around the rectangles the
// pages are about to cover: a large page would otherwise be painted twice, once as background and
// once as page, and at high zoom a view's worth of pixels costs as much as painting the page.
#include "foundation/bitmap_ops.h"
#include "preview/page_source.h"

class ViewBackground {
 public:
  ViewBackground(Rgb32View target, std::uint32_t colour) : target_(target), colour_(colour) {}

  // Paints the rows above `covered` not painted yet in full, and the rows of `covered` left and
  // right of it; the pixels of `covered` (view pixels, cut to the view) are left for a page that
  // covers every one of them. Rectangles come top to bottom; one that reaches above the rows
  // painted so far is cut to them.
  void PaintAround(const PixelRect& covered);
  // Paints every row below the last rectangle.
  void PaintRest();

 private:
  void Paint(int left, int top, int right, int bottom);

  Rgb32View target_;
  std::uint32_t colour_;
  int paintedRows_ = 0;  // rows above this are done
};
