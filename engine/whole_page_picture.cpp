// Whole-page pictures taken from their image. The display list says everything needed: where the
// image's item stands among the clips and groups, how it is drawn, and what is painted after it.
// Only the plainest case qualifies, so that the picture looks as the cut-out would: anything
// drawn over the image, any clip, mask or blend around it, or a picture not filling the page
// leaves it to the render.
#include "engine/whole_page_picture.h"

#include <cmath>
#include <cstring>

#include "engine/capture/display_list.h"
#include "engine/jpeg_encode.h"

namespace {

// How far (points) the image's edges may lie from the page's and still count as the whole page:
// scanners place their page pictures to a fraction of a point.
constexpr float kWholePageSlack = 1.0f;
// A transform term below this is taken as zero: the image is drawn upright.
constexpr float kUprightTolerance = 1e-4f;

bool PaintsInCapture(const DisplayItem& item) {
  switch (item.kind) {
    case DisplayItemKind::FillPath:
    case DisplayItemKind::StrokePath:
    case DisplayItemKind::FillShade:
    case DisplayItemKind::FillImage:
    case DisplayItemKind::FillImageMask:
    case DisplayItemKind::BeginTile: return true;
    case DisplayItemKind::FillText:
      // The capture paints the glyphs of Type 3 fonts that carry their own colours.
      for (const fz_text_span* span = item.text != nullptr ? item.text->head : nullptr;
           span != nullptr; span = span->next) {
        if (span->font != nullptr && span->font->t3procs != nullptr) return true;
      }
      return false;
    default: return false;
  }
}

// Items that open a level (clip, mask or group) around what follows, and those that close one.
bool OpensLevel(DisplayItemKind kind) {
  return kind == DisplayItemKind::ClipPath || kind == DisplayItemKind::ClipStrokePath ||
         kind == DisplayItemKind::ClipText || kind == DisplayItemKind::ClipStrokeText ||
         kind == DisplayItemKind::ClipImageMask || kind == DisplayItemKind::BeginMask ||
         kind == DisplayItemKind::BeginGroup || kind == DisplayItemKind::BeginTile;
}
bool ClosesLevel(DisplayItemKind kind) {
  return kind == DisplayItemKind::PopClip || kind == DisplayItemKind::EndGroup ||
         kind == DisplayItemKind::EndTile;
}

bool DrawnUpright(const fz_matrix& m) {
  return std::fabs(m.b) < kUprightTolerance && std::fabs(m.c) < kUprightTolerance && m.a > 0 &&
         m.d > 0;
}

bool CoversPage(const fz_rect& r, const fz_rect& page) {
  return std::fabs(r.x0 - page.x0) <= kWholePageSlack &&
         std::fabs(r.y0 - page.y0) <= kWholePageSlack &&
         std::fabs(r.x1 - page.x1) <= kWholePageSlack &&
         std::fabs(r.y1 - page.y1) <= kWholePageSlack;
}

bool Overlap(const fz_rect& a, const fz_rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// An opaque picture without a mask, colour key or turn of its own.
bool PlainImage(fz_context* ctx, fz_image* image) {
  return image != nullptr && !image->imagemask && image->mask == nullptr && !image->use_colorkey &&
         image->w > 0 && image->h > 0 && fz_image_orientation(ctx, image) <= 1;
}

// The image's own bytes when they are a JPEG of grey or RGB samples that the library decodes
// without any transform of its own (no decode array, no colour transform given by the PDF).
bool OwnJpegBytes(fz_context* ctx, fz_image* image, const unsigned char** data, std::size_t* size) {
  fz_compressed_buffer* buffer = fz_compressed_image_buffer(ctx, image);
  if (buffer == nullptr || buffer->buffer == nullptr || buffer->params.type != FZ_IMAGE_JPEG ||
      buffer->params.u.jpeg.color_transform != -1 || image->use_decode || image->bpc != 8 ||
      (image->n != 1 && image->n != 3)) {
    return false;
  }
  fz_colorspace* cs = image->colorspace;
  if (cs == nullptr || (!fz_colorspace_is_gray(ctx, cs) && !fz_colorspace_is_rgb(ctx, cs)))
    return false;
  unsigned char* bytes = nullptr;
  const std::size_t length = fz_buffer_storage(ctx, buffer->buffer, &bytes);
  if (length < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  *data = bytes;
  *size = length;
  return true;
}

// The image's pixels at its own size, grey or RGB without alpha; null on a library error. Plain
// data only in this frame: the library's errors jump through it.
fz_pixmap* DecodeOwnPixels(fz_context* ctx, fz_image* image) {
  fz_pixmap* decoded = nullptr;
  fz_pixmap* converted = nullptr;
  fz_var(decoded);
  fz_var(converted);
  fz_try(ctx) {
    decoded = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
    fz_colorspace* cs = fz_pixmap_colorspace(ctx, decoded);
    const bool keeps = cs != nullptr && fz_pixmap_alpha(ctx, decoded) == 0 &&
                       (fz_colorspace_is_gray(ctx, cs) || fz_colorspace_is_rgb(ctx, cs)) &&
                       fz_pixmap_components(ctx, decoded) == fz_colorspace_n(ctx, cs);
    if (keeps) {
      converted = decoded;
      decoded = nullptr;
    } else if (fz_pixmap_alpha(ctx, decoded) == 0) {
      converted = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr,
                                    fz_default_color_params, 0);
    }
  }
  fz_always(ctx) { fz_drop_pixmap(ctx, decoded); }
  fz_catch(ctx) {
    fz_drop_pixmap(ctx, converted);
    converted = nullptr;
  }
  return converted;
}

}  // namespace

fz_image* WholePageImage(fz_context* ctx, const DisplayItemList& list, int displayItemNo,
                         fz_rect pageBounds) {
  if (displayItemNo <= 0) return nullptr;
  int open = 0;
  std::size_t index = 0;
  const std::size_t count = list.items.size();
  for (; index < count; ++index) {
    const DisplayItem& item = list.items[index];
    if (item.number == displayItemNo) break;
    if (OpensLevel(item.kind)) ++open;
    if (ClosesLevel(item.kind) && open > 0) --open;
  }
  if (index == count || open != 0) return nullptr;
  const DisplayItem& drawn = list.items[index];
  if (drawn.kind != DisplayItemKind::FillImage || drawn.alpha < 1 || !DrawnUpright(drawn.ctm) ||
      !PlainImage(ctx, drawn.image)) {
    return nullptr;
  }
  const fz_rect placed = fz_transform_rect(fz_unit_rect, drawn.ctm);
  if (!CoversPage(placed, pageBounds)) return nullptr;
  for (std::size_t i = index + 1; i < count; ++i) {
    const DisplayItem& later = list.items[i];
    if (PaintsInCapture(later) && Overlap(later.bounds, placed)) return nullptr;
  }
  return drawn.image;
}

bool WholePageImageJpeg(fz_context* ctx, fz_image* image, float pageWidth, int quality,
                        long long maxPixels, std::vector<std::uint8_t>& jpeg) {
  if (image == nullptr || static_cast<long long>(image->w) * image->h > maxPixels) return false;
  const unsigned char* own = nullptr;
  std::size_t ownSize = 0;
  if (OwnJpegBytes(ctx, image, &own, &ownSize)) {
    jpeg.assign(own, own + ownSize);
    return true;
  }
  fz_pixmap* pixels = DecodeOwnPixels(ctx, image);
  if (pixels == nullptr) return false;
  const int width = fz_pixmap_width(ctx, pixels);
  const int height = fz_pixmap_height(ctx, pixels);
  const int components = fz_pixmap_components(ctx, pixels);
  const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pixels);
  const unsigned char* samples = fz_pixmap_samples(ctx, pixels);
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * components);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
  for (int y = 0; y < height; ++y)
    std::memcpy(rows.data() + y * rowBytes, samples + y * stride, rowBytes);
  fz_drop_pixmap(ctx, pixels);
  std::string message;
  const float dotsPerInch = pageWidth > 0 ? width * 72.0f / pageWidth : kDefaultJpegDensity;
  return EncodeJpegSamples(rows.data(), components, width, height, jpeg, message, quality,
                           dotsPerInch);
}
