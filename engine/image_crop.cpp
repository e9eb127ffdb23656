// Rectangles cut out of a rendered page, and rectangles mapped onto a turned page.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render.h"

// Cuts a page picture out of a rendered raster and hands it on as JPEG, and separately works out
// where a rectangle lands on a turned page. The crop scales the item's rectangle from points to
// pixels, clips it to the source, copies the rows into a new block and writes the result back into
// the item before encoding.
bool CropImageItem(ImageItem& item, JpegPathBuffer& target, const ImageItem& source, float dpi) {
  if (source.data == nullptr) return false;
  const float d = dpi / 72.0f;
  const RectF& r = item.rect;
  // The source covers the pixels from its rectangle's origin on, so it may be a part of the page.
  const int sourceLeft = static_cast<int>(source.rect.x);
  const int sourceTop = static_cast<int>(source.rect.y);
  const int sourceWidth = static_cast<int>(source.rect.width);
  const int sourceHeight = static_cast<int>(source.rect.height);
  // Left and top round down and right and bottom round up, so partly covered pixels are kept: at
  // 144 dpi, x 10.3 and width 5 give columns 20 up to 31.
  int left = static_cast<int>(d * r.x);
  int top = static_cast<int>(d * r.y);
  int right = static_cast<int>(std::ceil(d * RightOf(r)));
  int bottom = static_cast<int>(std::ceil(d * BottomOf(r)));
  right = std::min(right, sourceLeft + sourceWidth);
  bottom = std::min(bottom, sourceTop + sourceHeight);
  // Tested before left and top are raised to the source's edges; the last two tests keep the size
  // positive afterwards.
  if (right - left <= 0 || bottom - top <= 0 || right <= sourceLeft || bottom <= sourceTop)
    return false;
  left = std::max(left, sourceLeft);
  top = std::max(top, sourceTop);
  const int cw = right - left;
  const int ch = bottom - top;
  if (static_cast<long long>(source.dataSize) < 3LL * sourceWidth * sourceHeight) return false;

  const std::size_t size = static_cast<std::size_t>(cw) * ch * 3;
  std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[size]);
  const std::size_t stride = static_cast<std::size_t>(sourceWidth) * 3;
  const std::uint8_t* first = source.data.get() +
                              static_cast<std::size_t>(top - sourceTop) * stride +
                              static_cast<std::size_t>(left - sourceLeft) * 3;
  for (int y = 0; y < ch; ++y) {
    std::copy_n(first + y * stride, static_cast<std::size_t>(cw) * 3,
                pixels.get() + static_cast<std::size_t>(y) * cw * 3);
  }
  // EncodeJpegImage reads the size and pixels from the item, so they are set first.
  item.pixelWidth = static_cast<float>(cw);
  item.pixelHeight = static_cast<float>(ch);
  AdoptImageData(item, std::move(pixels), static_cast<int>(size));
  // Back in points, the rectangle now matches the whole pixels taken.
  item.rect = {left / d, top / d, cw / d, ch / d};
  return EncodeJpegImage(target, item);
}

// Writes left, top, right, bottom; any other rotation leaves out untouched. The page size is that
// of the turned page.
void RotateRect(int rotation, const RectF& rect, float pageWidth, float pageHeight, float out[4]) {
  const float x = rect.x, y = rect.y, xe = RightOf(rect), ye = BottomOf(rect);
  float ax, bx, ay, by;
  switch (rotation) {
    case 0:
      ax = x;
      bx = xe;
      ay = y;
      by = ye;
      break;
    case 90:
      // With pageWidth 600, y from 20 to 60 becomes x from 580 to 540, hence the sorting at the
      // end.
      ax = pageWidth - y;
      bx = pageWidth - ye;
      ay = x;
      by = xe;
      break;
    case 180:
      ax = pageWidth - x;
      bx = pageWidth - xe;
      ay = pageHeight - y;
      by = pageHeight - ye;
      break;
    case 270:
      ax = y;
      bx = ye;
      ay = pageHeight - x;
      by = pageHeight - xe;
      break;
    default: return;
  }
  out[0] = std::min(ax, bx);
  out[1] = std::min(ay, by);
  out[2] = std::max(ax, bx);
  out[3] = std::max(ay, by);
}
