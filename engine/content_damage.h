#pragma once
// Telling a page whose content the library could read only in part. The library reads a content
// stream whose compressed data breaks off (damaged part way) up to the damage and goes on as if
// the stream had ended there, and takes a content object that is missing for an empty page: it
// says so only in a warning, and the page would pass for whole. The warnings are watched while a
// page is recorded, without reading their words; a page that drew none was read whole, and only
// a page that drew one has its content read once more to see whether it breaks off, so a sound
// page costs nothing.
#include <mupdf/fitz.h>

// Notes whether the library warned in `ctx` while it lives; warnings still reach the callback
// that was set before (printed as before). Library calls in `ctx` on other threads must not run
// meanwhile: the callback belongs to the context. Not for a frame that holds a library try.
class LibraryWarningWatch {
 public:
  explicit LibraryWarningWatch(fz_context* ctx);
  ~LibraryWarningWatch();
  LibraryWarningWatch(const LibraryWarningWatch&) = delete;
  LibraryWarningWatch& operator=(const LibraryWarningWatch&) = delete;

  bool Warned() const { return warned_; }

 private:
  static void OnWarning(void* user, const char* message);

  fz_context* ctx_;
  fz_warning_cb* previous_ = nullptr;
  void* previousUser_ = nullptr;
  bool warned_ = false;
};

// Whether the content of `page` cannot be read whole: the page names content that is missing or
// no stream, or a content stream of the page (or of a form its resources hold, one level deep)
// breaks off in a read error. A page without content is whole; so is a page that is no PDF page.
// The library's messages are kept quiet while the content is read again (the recording printed
// them already). Never throws: a failure to look, or a raised `cookie` (may be null), tells
// nothing and gives false.
bool PageContentDamaged(fz_context* ctx, fz_page* page, fz_cookie* cookie);
