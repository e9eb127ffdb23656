// Whether a page's content breaks off: see content_damage.h. The library's stream reader catches
// a decoding error, warns, and marks the stream (its error flag) before it reports the end; that
// flag, not the warning's words, is what tells damage here.
#include "engine/content_damage.h"

#include <array>
#include <memory>
#include <new>

#include <mupdf/pdf.h>

#include "engine/resource_forms.h"

LibraryWarningWatch::LibraryWarningWatch(fz_context* ctx) : ctx_(ctx) {
  // A warning repeating the last one printed is only counted, and would not reach the watch:
  // the count is printed now and the next warning comes through whatever it says.
  fz_flush_warnings(ctx);
  previous_ = fz_warning_callback(ctx, &previousUser_);
  fz_set_warning_callback(ctx, &LibraryWarningWatch::OnWarning, this);
}

LibraryWarningWatch::~LibraryWarningWatch() {
  fz_flush_warnings(ctx_);
  fz_set_warning_callback(ctx_, previous_, previousUser_);
}

void LibraryWarningWatch::OnWarning(void* user, const char* message) {
  auto* watch = static_cast<LibraryWarningWatch*>(user);
  watch->warned_ = true;
  if (watch->previous_ != nullptr) watch->previous_(watch->previousUser_, message);
}

namespace {

void Quiet(void*, const char*) {}

// Keeps the library's warnings and error messages in `ctx` from being printed while it lives.
class LibraryMessagesMuted {
 public:
  explicit LibraryMessagesMuted(fz_context* ctx) : ctx_(ctx) {
    fz_flush_warnings(ctx);
    warning_ = fz_warning_callback(ctx, &warningUser_);
    error_ = fz_error_callback(ctx, &errorUser_);
    fz_set_warning_callback(ctx, &Quiet, nullptr);
    fz_set_error_callback(ctx, &Quiet, nullptr);
  }
  ~LibraryMessagesMuted() {
    fz_flush_warnings(ctx_);
    fz_set_warning_callback(ctx_, warning_, warningUser_);
    fz_set_error_callback(ctx_, error_, errorUser_);
  }
  LibraryMessagesMuted(const LibraryMessagesMuted&) = delete;
  LibraryMessagesMuted& operator=(const LibraryMessagesMuted&) = delete;

 private:
  fz_context* ctx_;
  fz_warning_cb* warning_ = nullptr;
  void* warningUser_ = nullptr;
  fz_error_cb* error_ = nullptr;
  void* errorUser_ = nullptr;
};

// Bytes read at a time while a stream is read through.
constexpr std::size_t kReadChunk = 1 << 15;
using ReadBuffer = std::array<unsigned char, kReadChunk>;

// Whether reading the stream object `object` through to its end breaks off in a read error; a
// raised cookie ends the reading as sound. Throws library errors.
bool StreamBreaksOff(fz_context* ctx, pdf_obj* object, fz_cookie* cookie, ReadBuffer& buffer) {
  fz_stream* stm = pdf_open_stream(ctx, object);
  int brokeOff = 0;
  fz_var(brokeOff);
  fz_try(ctx) {
    while (cookie == nullptr || !cookie->abort) {
      if (fz_read(ctx, stm, buffer.data(), buffer.size()) == 0) {
        brokeOff = stm->error;
        break;
      }
    }
  }
  fz_always(ctx) { fz_drop_stream(ctx, stm); }
  fz_catch(ctx) { fz_rethrow(ctx); }
  return brokeOff != 0;
}

// Whether the page's own content is missing or breaks off. Throws library errors.
bool OwnContentDamaged(fz_context* ctx, pdf_page* page, fz_cookie* cookie, ReadBuffer& buffer) {
  pdf_obj* contents = pdf_dict_get(ctx, page->obj, PDF_NAME(Contents));
  if (contents == nullptr) return false;  // a page that draws nothing
  if (pdf_is_array(ctx, contents)) {
    const int n = pdf_array_len(ctx, contents);
    for (int i = 0; i < n; ++i) {
      pdf_obj* part = pdf_array_get(ctx, contents, i);
      if (!pdf_is_stream(ctx, part) || StreamBreaksOff(ctx, part, cookie, buffer)) return true;
    }
    return false;
  }
  // Named but missing (or not a stream): what the page drew is unknown.
  if (!pdf_is_stream(ctx, contents)) return true;
  return StreamBreaksOff(ctx, contents, cookie, buffer);
}

// Whether a form the page's resources hold breaks off. A name that leads nowhere is left alone:
// resources often name what the page never draws.
bool FormContentDamaged(fz_context* ctx, pdf_page* page, fz_cookie* cookie, ReadBuffer& buffer) {
  return AnyResourceForm(ctx, pdf_page_resources(ctx, page),
                         [&](pdf_obj* form) { return StreamBreaksOff(ctx, form, cookie, buffer); });
}

bool ContentDamagedQuietly(fz_context* ctx, pdf_page* page, fz_cookie* cookie, ReadBuffer& buffer) {
  int damaged = 0;
  fz_var(damaged);
  fz_try(ctx) {
    damaged = OwnContentDamaged(ctx, page, cookie, buffer) ||
              FormContentDamaged(ctx, page, cookie, buffer);
  }
  fz_catch(ctx) { damaged = 0; }
  return damaged != 0 && (cookie == nullptr || !cookie->abort);
}

}  // namespace

bool PageContentDamaged(fz_context* ctx, fz_page* page, fz_cookie* cookie) {
  pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
  if (pdfPage == nullptr) return false;
  const LibraryMessagesMuted muted(ctx);
  const std::unique_ptr<ReadBuffer> buffer(new (std::nothrow) ReadBuffer);
  if (buffer == nullptr) return false;
  return ContentDamagedQuietly(ctx, pdfPage, cookie, *buffer);
}
