// The rendered page comes from the engine bottom-up, as the engine's page pictures have always
// been; everything above the engine works top-down. The rows are turned over here, once.
#include "preview/page_picture.h"

#include <cstdint>

Rgb32Image PagePictureFromThumbnail(const ImageItem& thumbnail) {
  const int width = static_cast<int>(thumbnail.pixelWidth);
  const int height = static_cast<int>(thumbnail.pixelHeight);
  if (width <= 0 || height <= 0 || !thumbnail.data) return {};
  const std::int64_t rowBytes = static_cast<std::int64_t>(width) * 4;
  if (thumbnail.dataSize < rowBytes * height) return {};
  Rgb32Image picture(width, height, kRgb32White);
  if (picture.IsEmpty()) return {};
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* source = thumbnail.data.get() + rowBytes * (height - 1 - y);
    std::uint32_t* dest = picture.pixels.data() + static_cast<std::int64_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = source + 4 * x;
      dest[x] = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    }
  }
  return picture;
}
