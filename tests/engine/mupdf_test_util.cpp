/*
 * Opens a PDF in a MuPDF context of its own and renders its pages two ways, straight through the
 * library and by replaying a recorded display list, so that the two pixmaps can be compared
 * channel by channel. The helpers in the unnamed namespaces hold the library's error frames and
 * turn a thrown error into null or false, so none escapes to a test. OpenedPdf keeps each list and
 * pixmap it hands out until its destructor runs. DecodeJpeg works apart from it, in a context that
 * lasts for one call.
 */
#include "mupdf_test_util.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/mupdf_context.h"

namespace {

fz_document* OpenDocument(fz_context* ctx, const char* path) {
  fz_document* doc = nullptr;
  // The library's errors are longjmps, so a local that is set inside fz_try and read after it
  // needs fz_var, or its value may be lost.
  fz_var(doc);
  fz_try(ctx) { doc = fz_open_document(ctx, path); }
  fz_catch(ctx) { doc = nullptr; }
  return doc;
}

DisplayItemList* RecordIndex(fz_context* ctx, fz_document* doc, int index) {
  fz_page* page = nullptr;
  DisplayItemList* list = nullptr;
  fz_var(page);
  fz_var(list);
  fz_try(ctx) {
    page = fz_load_page(ctx, doc, index);
    list = RecordPage(ctx, page);
  }
  // The page goes on success and on error alike; the list is returned after its page has been
  // dropped.
  fz_always(ctx) { fz_drop_page(ctx, page); }
  fz_catch(ctx) { list = nullptr; }
  return list;
}

fz_pixmap* Direct(fz_context* ctx, fz_document* doc, int index, fz_matrix ctm) {
  fz_pixmap* pix = nullptr;
  fz_var(pix);
  fz_try(ctx) { pix = fz_new_pixmap_from_page_number(ctx, doc, index, ctm, fz_device_rgb(ctx), 0); }
  fz_catch(ctx) { pix = nullptr; }
  return pix;
}

// The page is loaded only for its bounds. They are transformed and rounded to give the pixmap's
// box: a 612 by 792 page scaled by 2 gets 1224 by 1584 pixels.
fz_pixmap* Replayed(fz_context* ctx, fz_document* doc, DisplayItemList* list, int index,
                    fz_matrix ctm) {
  CaptureSession session;  // out of the library's error frames: it has a destructor
  fz_page* page = nullptr;
  fz_pixmap* pix = nullptr;
  fz_device* dev = nullptr;
  fz_var(page);
  fz_var(pix);
  fz_var(dev);
  fz_try(ctx) {
    page = fz_load_page(ctx, doc, index);
    const fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_page(ctx, page), ctm));
    pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), box, nullptr, 0);
    // A new pixmap's samples are not initialised; 255 in each channel gives the white ground that
    // the direct render has.
    fz_clear_pixmap_with_value(ctx, pix, 255);
    // The device takes the identity because the replay below already applies ctm; giving it to
    // both would transform the page twice.
    dev = fz_new_draw_device(ctx, fz_identity, pix);
    ReplayDisplayItems(ctx, *list, dev, session, ctm, box);
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, dev);
    fz_drop_page(ctx, page);
  }
  // Only a failed replay drops the pixmap here; otherwise it passes to the caller.
  fz_catch(ctx) {
    fz_drop_pixmap(ctx, pix);
    pix = nullptr;
  }
  return pix;
}

// The device stays the caller's: it is closed after a full replay but not dropped here.
bool ReplayPlain(fz_context* ctx, DisplayItemList* list, fz_device* device,
                 CaptureSession& session) {
  bool ok = true;
  fz_try(ctx) {
    ReplayDisplayItems(ctx, *list, device, session, fz_identity, fz_infinite_irect);
    fz_close_device(ctx, device);
  }
  fz_catch(ctx) { ok = false; }
  return ok;
}

}  // namespace

OpenedPdf::OpenedPdf(const std::filesystem::path& path) {
  ctx_ = NewEngineContext();
  if (ctx_ != nullptr) doc_ = OpenDocument(ctx_, path.c_str());
}

// Pixmaps and lists are dropped through the context, so it goes last.
OpenedPdf::~OpenedPdf() {
  for (fz_pixmap* pix : pixmaps_) fz_drop_pixmap(ctx_, pix);
  for (DisplayItemList* list : lists_) DropDisplayItemList(ctx_, list);
  if (ctx_ != nullptr) fz_drop_document(ctx_, doc_);
  fz_drop_context(ctx_);
}

DisplayItemList* OpenedPdf::Record(int index) {
  DisplayItemList* list = RecordIndex(ctx_, doc_, index);
  if (list) lists_.push_back(list);
  return list;
}

fz_pixmap* OpenedPdf::DirectRender(int index, fz_matrix ctm) {
  fz_pixmap* pix = Direct(ctx_, doc_, index, ctm);
  if (pix) pixmaps_.push_back(pix);
  return pix;
}

fz_pixmap* OpenedPdf::ReplayRender(DisplayItemList* list, int index, fz_matrix ctm) {
  fz_pixmap* pix = Replayed(ctx_, doc_, list, index, ctm);
  if (pix) pixmaps_.push_back(pix);
  return pix;
}

bool OpenedPdf::Replay(DisplayItemList* list, fz_device* device, CaptureSession& session) {
  return ReplayPlain(ctx_, list, device, session);
}

int MaxChannelDifference(fz_context* ctx, fz_pixmap* a, fz_pixmap* b) {
  if (fz_pixmap_width(ctx, a) != fz_pixmap_width(ctx, b) ||
      fz_pixmap_height(ctx, a) != fz_pixmap_height(ctx, b) ||
      fz_pixmap_components(ctx, a) != fz_pixmap_components(ctx, b)) {
    return -1;
  }
  const int w = fz_pixmap_width(ctx, a), h = fz_pixmap_height(ctx, a),
            n = fz_pixmap_components(ctx, a);
  int worst = 0;
  for (int y = 0; y < h; ++y) {
    // Rows are found by stride, which may exceed the w * n bytes compared.
    const unsigned char* pa = fz_pixmap_samples(ctx, a) + y * fz_pixmap_stride(ctx, a);
    const unsigned char* pb = fz_pixmap_samples(ctx, b) + y * fz_pixmap_stride(ctx, b);
    for (int i = 0; i < w * n; ++i) worst = std::max(worst, std::abs(pa[i] - pb[i]));
  }
  return worst;
}

namespace {

// The conversion makes a pixmap of its own, so the decoded one can be dropped. Grey and CMYK
// pictures come out with three channels too.
fz_pixmap* DecodeToRgb(fz_context* ctx, const unsigned char* data, size_t size) {
  fz_buffer* buffer = nullptr;
  fz_image* image = nullptr;
  fz_pixmap* pix = nullptr;
  fz_pixmap* rgb = nullptr;
  fz_var(buffer);
  fz_var(image);
  fz_var(pix);
  fz_var(rgb);
  fz_try(ctx) {
    buffer = fz_new_buffer_from_copied_data(ctx, data, size);
    image = fz_new_image_from_buffer(ctx, buffer);
    pix = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
    rgb = fz_convert_pixmap(ctx, pix, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params,
                            0);
  }
  fz_always(ctx) {
    fz_drop_pixmap(ctx, pix);
    fz_drop_image(ctx, image);
    fz_drop_buffer(ctx, buffer);
  }
  fz_catch(ctx) { rgb = nullptr; }
  return rgb;
}

}  // namespace

bool DecodeJpeg(const std::vector<unsigned char>& bytes, DecodedPicture& out) {
  fz_context* ctx = NewEngineContext();
  // FF D8 opens every JPEG stream; without this test, another image format the library reads, such
  // as PNG, would pass as a JPEG.
  if (ctx == nullptr || bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
    fz_drop_context(ctx);
    return false;
  }
  fz_pixmap* pix = DecodeToRgb(ctx, bytes.data(), bytes.size());
  if (pix == nullptr) {
    fz_drop_context(ctx);
    return false;
  }
  out.width = fz_pixmap_width(ctx, pix);
  out.height = fz_pixmap_height(ctx, pix);
  const int n = fz_pixmap_components(ctx, pix);
  // Rows are packed without padding, three bytes a pixel: at width 10, pixel (2, 1) starts at (1 *
  // 10 + 2) * 3 = 36.
  out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* src = fz_pixmap_samples(ctx, pix) + y * fz_pixmap_stride(ctx, pix);
    for (int x = 0; x < out.width; ++x) {
      for (int c = 0; c < 3; ++c)
        out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3 + c] = src[x * n + c];
    }
  }
  fz_drop_pixmap(ctx, pix);
  fz_drop_context(ctx);
  return true;
}

// A file that cannot be opened gives an empty vector, which DecodeJpeg turns down by its size.
std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
}
