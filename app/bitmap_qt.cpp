// Thin views of QImage memory over the foundation's pixel work, so the same copying and turning
// serve the core's pictures and the window's.
#include "app/bitmap_qt.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

QImage AsRgb32(const QImage& image) {
  return image.format() == QImage::Format_RGB32 ? image
                                                : image.convertToFormat(QImage::Format_RGB32);
}

Rgb32ConstView ConstViewOf(const QImage& image) {
  return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(), image.height(),
          static_cast<int>(image.bytesPerLine() / 4)};
}

// The cleanup of an image over shared rows: lets go of the rows' owner.
void ReleaseRows(void* holder) { delete static_cast<PagePicture*>(holder); }

}  // namespace

QImage SharedRowsImage(const SharedView& view) {
  if (!view || !view.rows.pixels || view.rows.width <= 0 || view.rows.height <= 0) return {};
  auto holder = std::make_unique<PagePicture>(view.holder);
  // The const constructor: a write to the image detaches it onto its own copy first.
  QImage image(reinterpret_cast<const uchar*>(view.rows.pixels), view.rows.width, view.rows.height,
               static_cast<qsizetype>(view.rows.stride) * 4, QImage::Format_RGB32, ReleaseRows,
               holder.get());
  if (image.isNull()) return {};  // the holder is released with `holder`
  holder.release();               // now the image's, released by its cleanup
  return image;
}

QImage ToQImage(const Rgb32Image& picture) {
  if (picture.IsEmpty()) return {};
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(image.scanLine(y),
                picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                static_cast<std::size_t>(picture.width) * 4);
  }
  return image;
}

Rgb32View PixelsOf(QImage& image) {
  if (image.isNull() || image.format() != QImage::Format_RGB32) return {};
  return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
          static_cast<int>(image.bytesPerLine() / 4)};
}

void BlitBitmap(const QImage& source, int sx, int sy, QImage& dest, int x, int y, int w, int h) {
  if (source.isNull() || dest.isNull()) return;
  const QImage from = AsRgb32(source);
  if (dest.format() != QImage::Format_RGB32) dest = dest.convertToFormat(QImage::Format_RGB32);
  BlitRgb32(ConstViewOf(from), sx, sy, PixelsOf(dest), x, y, w, h);
}

QImage RotateBitmap(const QImage& source, float degrees) {
  if (source.isNull()) return {};
  return ToQImage(RotateRgb32(ConstViewOf(AsRgb32(source)), degrees));
}
