// Preview pictures in the layout of a bottom-up 32-bit device-independent bitmap: the whole
// page, or one rectangle of it, painted with its glyphs through a recorded preview page into a
// top-down picture whose rows are then stored bottom to top. A rectangle is painted on the whole
// page's pixel grid with everything outside it culled, so its pixels match the whole picture's
// (but for a few levels of edge smoothing where its border cuts a path).
#include "engine/thumbnail.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/preview_page.h"

namespace {

// The pixel size of `part` (null: the whole page) cut to the whole picture of width x height.
ThumbnailPart CutToPicture(const ThumbnailPart* part, int width, int height) {
  if (part == nullptr) return {0, 0, width, height};
  return {std::max(part->left, 0), std::max(part->top, 0), std::min(part->right, width),
          std::min(part->bottom, height)};
}

std::unique_ptr<ImageItem> Render(CDocProcessor& processor, int pageNumber, float dpi,
                                  const ThumbnailPart* part) {
  if (!(dpi > 0) || pageNumber < 1) return nullptr;
  const std::unique_ptr<PreviewPage> page = PreviewPage::Record(processor, pageNumber);
  if (page == nullptr) return nullptr;
  int width = 0;
  int height = 0;
  if (!page->PictureSize(dpi, width, height)) return nullptr;
  const ThumbnailPart cut = CutToPicture(part, width, height);
  const int w = cut.right - cut.left;
  const int h = cut.bottom - cut.top;
  if (w <= 0 || h <= 0) return nullptr;
  // The picture's size is counted in an int: refuse larger ones before allocating.
  if (4LL * w * h > INT_MAX) {
    std::fprintf(stderr, "error: thumbnail too large\n");
    return nullptr;
  }
  Rgb32Image picture(w, h, kRgb32White);
  if (picture.IsEmpty() || !page->Paint(dpi, cut, picture.View())) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  std::unique_ptr<std::uint8_t[]> rows(new (std::nothrow) std::uint8_t[rowBytes * h]);
  if (rows == nullptr) return nullptr;
  // Bottom-up: row j of the buffer is row h - 1 - j of the picture.
  for (int j = 0; j < h; ++j) {
    std::memcpy(rows.get() + j * rowBytes,
                picture.pixels.data() + static_cast<std::size_t>(h - 1 - j) * w, rowBytes);
  }
  auto item = std::make_unique<ImageItem>();
  item->pixelWidth = static_cast<float>(w);
  item->pixelHeight = static_cast<float>(h);
  AdoptImageData(*item, std::move(rows), static_cast<int>(rowBytes * h));
  return item;
}

}  // namespace

std::unique_ptr<ImageItem> RenderThumbnail(CDocProcessor& processor, int pageNumber, float dpi) {
  return Render(processor, pageNumber, dpi, nullptr);
}

std::unique_ptr<ImageItem> RenderThumbnailPart(CDocProcessor& processor, int pageNumber, float dpi,
                                               const ThumbnailPart& part) {
  if (part.right <= part.left || part.bottom <= part.top) return nullptr;
  return Render(processor, pageNumber, dpi, &part);
}
