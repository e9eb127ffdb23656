// Page pictures: a page rendered through its display list onto white, turned by the rotation
// correction, with the user's marked picture areas cut out first and then blacked out, and saved
// as a JPEG file in the private temporary folder.
#include "engine/render.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <mupdf/fitz.h>

#include "engine/page_run.h"
#include "engine/page_stop_cookie.h"
#include "engine/render_budget.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "foundation/write_failure.h"
#include "model/page_area.h"
#include "model/text_page.h"

PageImageRecord::PageImageRecord() { std::srand(0); }

namespace {

// What RenderPixmap tells of the page beside its pixels.
struct RenderedPage {
  fz_rect bounds = fz_empty_rect;  // the page's bounds in points
  bool contentDamaged = false;     // its content could be read only in part
};

// Loads, records and renders one page into an RGB pixmap with alpha on opaque white, at *dpi or
// lower when the page is too large for the picture budget (*dpi then says which). Null after an
// error.
fz_pixmap* RenderPixmap(fz_context* ctx, fz_document* doc, int pageNumber, float* dpi, int rotation,
                        PagePictureUse use, RenderedPage& rendered, PageStop* stop) {
  PageRun run;
  run.ctx = ctx;
  if (stop != nullptr) run.cookie = LibraryCookieOf(*stop);
  if (!LoadAndRecordPage(run, doc, pageNumber)) return nullptr;
  rendered.bounds = run.bounds;
  rendered.contentDamaged = run.contentDamaged;
  *dpi = DpiWithinPixelBudget(run.bounds.x1 - run.bounds.x0, run.bounds.y1 - run.bounds.y0, *dpi,
                              kMaxPicturePixels);
  const float zoom = *dpi / 72.0f;
  const fz_matrix ctm = fz_concat(fz_scale(zoom, zoom), fz_rotate(static_cast<float>(rotation)));
  const PagePainter painter =
      use == PagePictureUse::kRecognised ? PagePainter::kSmoothed : PagePainter::kPlain;
  fz_pixmap* pix = RenderRunPixmap(run, ctm, fz_device_rgb(ctx), painter);
  return pix;
}

// The marked image areas of the page, cut out of the picture as JPEG pictures.
void CutMarkedAreas(nsPDFData::CTextPage& page, const RgbBitmap& bitmap, int rotation) {
  float w = bitmap.pageWidth;
  float h = bitmap.pageHeight;
  if (rotation == 90 || rotation == 270) std::swap(w, h);
  ImageItem source;
  source.rect = {0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
  source.pixelWidth = static_cast<float>(bitmap.width);
  source.pixelHeight = static_cast<float>(bitmap.height);
  AssignImageData(source, bitmap.pixels.data(), bitmap.pixels.size());
  int number = 0;
  for (const CPageArea* area : page.markedImageAreas) {
    float edges[4] = {0, 0, 0, 0};
    RotateRect(rotation, area->rect, w, h, edges);
    const RectF rect{static_cast<float>(static_cast<int>(edges[0])),
                     static_cast<float>(static_cast<int>(edges[1])),
                     static_cast<float>(static_cast<int>(edges[2] - edges[0])),
                     static_cast<float>(static_cast<int>(edges[3] - edges[1]))};
    auto item = std::make_unique<ImageItem>();
    item->rect = rect;
    item->displayItemNo = number++;
    JpegPathBuffer target;
    CropImageItem(*item, target, source, bitmap.dpi);
    item->rect = rect;
    page.images.push_back(page.arena.Adopt(std::move(item)));
  }
}

// Paints the marked image areas black in the page picture.
void BlackOutMarkedAreas(const nsPDFData::CTextPage& page, RgbBitmap& bitmap, int rotation) {
  float w = bitmap.pageWidth;
  float h = bitmap.pageHeight;
  if (rotation == 90 || rotation == 270) std::swap(w, h);
  const float scale = bitmap.dpi / 72.0f;
  for (const CPageArea* area : page.markedImageAreas) {
    float edges[4] = {0, 0, 0, 0};
    RotateRect(rotation, area->rect, w, h, edges);
    const float left = std::max(edges[0] * scale, 0.0f);
    const float top = std::max(edges[1] * scale, 0.0f);
    const float right = std::min(edges[2] * scale, static_cast<float>(bitmap.width));
    const float bottom = std::min(edges[3] * scale, static_cast<float>(bitmap.height));
    for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
      for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
        std::uint8_t* p = &bitmap.pixels[(static_cast<std::size_t>(y) * bitmap.width + x) * 3];
        p[0] = p[1] = p[2] = 0;
      }
    }
  }
}

// A new, exclusively created "cpc…" + ".jpg" file in the private temporary folder holding `bytes`.
// Empty when it cannot be written; the failure is noted in `failures` when given.
WString WritePagePicture(const std::vector<std::uint8_t>& bytes, WriteFailureLog* failures) {
  const std::string folder = SystemTempFolder();
  if (folder.empty()) return {};
  std::string name = folder + "/cpcXXXXXX.jpg";
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) {
    if (failures) failures->Note(name, errno);
    return {};
  }
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;  // a write of nothing on a regular file: the disk is full
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  const bool closed = ::close(fd) == 0;
  if (!closed && error == 0) error = errno;
  if (done != bytes.size() || !closed) {
    ::unlink(name.c_str());
    if (failures) failures->Note(name, error);
    return {};
  }
  return Utf8ToWide(name);
}

}  // namespace

bool RenderPageBitmap(fz_context* ctx, fz_document* doc, int pageNumber, float dpi, int rotation,
                      PagePictureUse use, RgbBitmap& out, PageStop* stop) {
  RenderedPage rendered;
  float renderedDpi = dpi;
  fz_pixmap* pix = RenderPixmap(ctx, doc, pageNumber, &renderedDpi, rotation, use, rendered, stop);
  if (pix == nullptr) return false;
  const int w = fz_pixmap_width(ctx, pix);
  const int h = fz_pixmap_height(ctx, pix);
  const int n = fz_pixmap_components(ctx, pix);
  const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pix);
  const unsigned char* samples = fz_pixmap_samples(ctx, pix);
  out.width = w;
  out.height = h;
  out.pageWidth = rendered.bounds.x1 - rendered.bounds.x0;
  out.pageHeight = rendered.bounds.y1 - rendered.bounds.y0;
  out.dpi = renderedDpi;
  out.contentDamaged = rendered.contentDamaged;
  out.pixels.assign(static_cast<std::size_t>(w) * h * 3, 255);
  for (int y = 0; y < h; ++y) {
    const unsigned char* src = samples + y * stride;
    std::uint8_t* dst = &out.pixels[static_cast<std::size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x, src += n, dst += 3) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
  fz_drop_pixmap(ctx, pix);
  return true;
}

WString RenderPageToImage(PageImageRecord& record, int pageNumber, int dpi, PagePictureUse use,
                          fz_context* ctx, fz_document* doc, PictureSize& size,
                          nsPDFData::CTextPage* page, PageStop* stop, WriteFailureLog* failures) {
  RgbBitmap bitmap;
  if (!RenderPageBitmap(ctx, doc, pageNumber, static_cast<float>(dpi), record.rotation, use, bitmap,
                        stop))
    return {};
  size = {bitmap.width, bitmap.height, bitmap.dpi, bitmap.contentDamaged};
  if (page != nullptr) {
    CutMarkedAreas(*page, bitmap, record.rotation);
    BlackOutMarkedAreas(*page, bitmap, record.rotation);
  }
  std::vector<std::uint8_t> jpeg;
  std::string message;
  // The picture says the resolution it was rendered at, so it prints at the page's size.
  if (!EncodeJpeg(bitmap.pixels.data(), bitmap.width, bitmap.height, jpeg, message,
                  kFullJpegQuality, bitmap.dpi)) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return {};
  }
  return WritePagePicture(jpeg, failures);
}
