// Preview pictures: the whole page, or one rectangle of it, painted with its glyphs into a
// bottom-up BGRA buffer, the layout the preview window draws from. A rectangle is painted on the
// whole page's pixel grid with everything outside it culled, so its pixels match the whole
// picture's (but for a few levels of edge smoothing where its border cuts a path) and a high zoom
// costs only what the view shows.
#include "engine/thumbnail.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include <mupdf/fitz.h>

#include "engine/capture/capture_session.h"
#include "engine/doc_processor.h"
#include "engine/page_run.h"
#include "engine/processor_state.h"

namespace {

// Loads, records and renders the page into a white BGRA pixmap: the whole page, or only the
// pixels of `part` (null: the whole page) inside the whole page's picture. Null after an error.
fz_pixmap* RenderPage(fz_context* ctx, fz_document* doc, int pageNumber, float dpi,
                      const ThumbnailPart* part) {
  PageRun run;
  run.ctx = ctx;
  run.session.drawMode = DrawReplayMode::kPlainRender;  // glyphs painted, nothing recorded
  if (!LoadAndRecordPage(run, doc, pageNumber)) return nullptr;
  const float s = dpi / 72.0f;
  const fz_matrix ctm = fz_scale(s, s);
  fz_irect box = fz_round_rect(fz_transform_rect(run.bounds, ctm));
  if (part != nullptr) {
    // The part is counted from the whole picture's top-left corner, on the same pixel grid.
    const fz_irect wanted{box.x0 + part->left, box.y0 + part->top, box.x0 + part->right,
                          box.y0 + part->bottom};
    box = fz_intersect_irect(box, wanted);
    if (fz_is_empty_irect(box)) return nullptr;
  }
  // The picture's size is counted in an int: refuse larger ones before allocating.
  const long long w = static_cast<long long>(box.x1) - box.x0;
  const long long h = static_cast<long long>(box.y1) - box.y0;
  fz_pixmap* pix = nullptr;
  if (4 * w * h > INT_MAX) {
    std::fprintf(stderr, "error: thumbnail too large\n");
  } else {
    pix = RenderRunPixmapPart(run, ctm, box, fz_device_bgr(ctx), PagePainter::kCapture);
  }
  return pix;
}

// Copies the pixmap into a new picture item, rows bottom-up; null when it does not fit.
std::unique_ptr<ImageItem> BottomUpItem(fz_context* ctx, fz_pixmap* pix) {
  const int w = fz_pixmap_width(ctx, pix);
  const int h = fz_pixmap_height(ctx, pix);
  const long long size = 4LL * w * h;
  if (w <= 0 || h <= 0 || size > INT_MAX || fz_pixmap_components(ctx, pix) != 4) return nullptr;
  std::unique_ptr<std::uint8_t[]> rows(new (std::nothrow)
                                           std::uint8_t[static_cast<std::size_t>(size)]);
  if (rows == nullptr) return nullptr;
  const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pix);
  const unsigned char* samples = fz_pixmap_samples(ctx, pix);
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  // Bottom-up, as a 32-bit device-independent bitmap lays out its rows.
  for (int j = 0; j < h; ++j) {
    std::memcpy(rows.get() + j * rowBytes, samples + (h - 1 - j) * stride, rowBytes);
  }
  auto item = std::make_unique<ImageItem>();
  item->pixelWidth = static_cast<float>(w);
  item->pixelHeight = static_cast<float>(h);
  AdoptImageData(*item, std::move(rows), static_cast<int>(size));
  return item;
}

std::unique_ptr<ImageItem> Render(CDocProcessor& processor, int pageNumber, float dpi,
                                  const ThumbnailPart* part) {
  const ProcessorState& state = processor.State();
  if (state.context == nullptr || state.document == nullptr || !(dpi > 0) || pageNumber < 1)
    return nullptr;
  fz_context* ctx = state.context;
  fz_pixmap* pix = RenderPage(ctx, state.document, pageNumber, dpi, part);
  if (pix == nullptr) return nullptr;
  std::unique_ptr<ImageItem> item = BottomUpItem(ctx, pix);
  fz_drop_pixmap(ctx, pix);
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
