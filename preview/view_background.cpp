// The background band by band: the rows between pages in full, the rows of a page on either side
// of it, and what is left below the last page once the pages are placed.
#include "preview/view_background.h"

#include <algorithm>
#include <cstddef>

void ViewBackground::Paint(int left, int top, int right, int bottom) {
  left = std::clamp(left, 0, target_.width);
  right = std::clamp(right, left, target_.width);
  top = std::clamp(top, 0, target_.height);
  bottom = std::clamp(bottom, top, target_.height);
  if (left == right || top == bottom) return;
  FillRgb32({target_.pixels + static_cast<std::ptrdiff_t>(top) * target_.stride + left,
             right - left, bottom - top, target_.stride},
            colour_);
}

void ViewBackground::PaintAround(const PixelRect& covered) {
  const int top = std::clamp(covered.top, paintedRows_, std::max(paintedRows_, target_.height));
  const int bottom = std::max(top, covered.bottom);
  Paint(0, paintedRows_, target_.width, top);
  if (covered.right > covered.left) {
    Paint(0, top, covered.left, bottom);
    Paint(covered.right, top, target_.width, bottom);
  } else {
    Paint(0, top, target_.width, bottom);
  }
  paintedRows_ = std::max(paintedRows_, std::min(bottom, target_.height));
}

void ViewBackground::PaintRest() {
  Paint(0, paintedRows_, target_.width, target_.height);
  paintedRows_ = target_.height;
}
