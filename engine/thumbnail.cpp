// Preview pictures: the whole page painted with its glyphs into a bottom-up BGRA buffer, the
// layout the preview window draws from.
#include "engine/thumbnail.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include <mupdf/fitz.h>

#include "engine/capture/capture_state.h"
#include "engine/doc_processor.h"
#include "engine/page_run.h"
#include "engine/processor_state.h"

namespace {

// Loads, records and renders the page into a white BGRA pixmap. Null after an error.
fz_pixmap* RenderPage(fz_context* ctx, fz_document* doc, int pageNumber, float dpi) {
  PageRun run;
  run.ctx = ctx;
  if (!LoadAndRecordPage(run, doc, pageNumber)) return nullptr;
  const float s = dpi / 72.0f;
  const fz_matrix ctm = fz_scale(s, s);
  const fz_irect box = fz_round_rect(fz_transform_rect(run.bounds, ctm));
  // The picture's size is counted in an int: refuse larger ones before allocating.
  const long long w = static_cast<long long>(box.x1) - box.x0;
  const long long h = static_cast<long long>(box.y1) - box.y0;
  fz_pixmap* pix = nullptr;
  if (4 * w * h > INT_MAX) {
    std::fprintf(stderr, "error: thumbnail too large\n");
  } else {
    pix = RenderRunPixmap(run, ctm, fz_device_bgr(ctx), PagePainter::kCapture);
  }
  return pix;
}

}  // namespace

std::unique_ptr<ImageItem> RenderThumbnail(CDocProcessor& processor, int pageNumber, float dpi) {
  const ProcessorState& state = processor.State();
  if (state.context == nullptr || state.document == nullptr || !(dpi > 0) || pageNumber < 1)
    return nullptr;
  fz_context* ctx = state.context;
  Capture().RenderFlag = 1;  // glyphs painted, nothing recorded
  fz_pixmap* pix = RenderPage(ctx, state.document, pageNumber, dpi);
  if (pix == nullptr) return nullptr;

  const int w = fz_pixmap_width(ctx, pix);
  const int h = fz_pixmap_height(ctx, pix);
  const long long size = 4LL * w * h;
  std::unique_ptr<ImageItem> item;
  if (w > 0 && h > 0 && size <= INT_MAX && fz_pixmap_components(ctx, pix) == 4) {
    std::unique_ptr<std::uint8_t[]> rows(new (std::nothrow)
                                             std::uint8_t[static_cast<std::size_t>(size)]);
    if (rows != nullptr) {
      const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pix);
      const unsigned char* samples = fz_pixmap_samples(ctx, pix);
      const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
      // Bottom-up, as a 32-bit device-independent bitmap lays out its rows.
      for (int j = 0; j < h; ++j) {
        std::memcpy(rows.get() + j * rowBytes, samples + (h - 1 - j) * stride, rowBytes);
      }
      item = std::make_unique<ImageItem>();
      item->pixelWidth = static_cast<float>(w);
      item->pixelHeight = static_cast<float>(h);
      AdoptImageData(*item, std::move(rows), static_cast<int>(size));
    }
  }
  fz_drop_pixmap(ctx, pix);
  return item;
}
