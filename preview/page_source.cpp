// The page source's defaults: a picture's size from the page's points, and a part of a page cut
// out of the whole page's picture.
#include "preview/page_source.h"

#include <algorithm>
#include <cmath>

namespace {

// The PDF library rounds a box's far edges up after taking off this much, so a length that is
// whole up to float noise does not gain a pixel.
constexpr double kLibraryRoundingSlack = 0.001;

int RoundedUpPixels(float points, float dpi) {
  return static_cast<int>(
      std::ceil(static_cast<double>(points) * dpi / 72.0 - kLibraryRoundingSlack));
}

}  // namespace

PixelRect ClipToPicture(PixelRect rect, PixelSize size) {
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, size.width);
  rect.bottom = std::min(rect.bottom, size.height);
  return rect;
}

PixelSize PageSource::PictureSize(int page, float dpi) {
  float width = 0;
  float height = 0;
  if (!PageSize(page, width, height) || !(width > 0) || !(height > 0)) return {};
  return {RoundedUpPixels(width, dpi), RoundedUpPixels(height, dpi)};
}

Rgb32Image PageSource::RenderPart(int page, float dpi, const PixelRect& part) {
  const Rgb32Image whole = RenderPage(page, dpi);
  const PixelRect cut = ClipToPicture(part, {whole.width, whole.height});
  if (whole.IsEmpty() || cut.IsEmpty()) return {};
  Rgb32Image result(cut.Width(), cut.Height(), kRgb32White);
  BlitRgb32(whole.View(), cut.left, cut.top, result.View(), 0, 0, cut.Width(), cut.Height());
  return result;
}

bool PageSource::PaintPart(int page, float dpi, const PixelRect& part, Rgb32View target) {
  const Rgb32Image rendered = RenderPart(page, dpi, part);
  if (rendered.IsEmpty()) return false;
  BlitRgb32(rendered.View(), 0, 0, target, 0, 0, rendered.width, rendered.height);
  return true;
}
