// One process-wide base context of the PDF library with its locks, cloned for each thread, so that
// fonts and decoded resources are shared while every thread keeps its own error handling.
#include "engine/mupdf_context.h"

#include <cstdio>
#include <mutex>

#include <mupdf/fitz.h>

namespace {

std::mutex g_library_locks[FZ_LOCK_MAX];

void LockLibrary(void*, int lock) { g_library_locks[lock].lock(); }
void UnlockLibrary(void*, int lock) { g_library_locks[lock].unlock(); }

// Made once and kept for the whole process: clones share its store and caches.
fz_context* BaseContext() {
  static fz_context* base = [] {
    static fz_locks_context locks{nullptr, LockLibrary, UnlockLibrary};
    fz_context* ctx = fz_new_context(nullptr, &locks, kEngineStoreLimit);
    if (ctx == nullptr) return ctx;
    fz_try(ctx) { fz_register_document_handlers(ctx); }
    fz_catch(ctx) {
      fz_drop_context(ctx);
      ctx = nullptr;
    }
    return ctx;
  }();
  return base;
}

}  // namespace

fz_context* NewEngineContext() {
  fz_context* base = BaseContext();
  if (base == nullptr) return nullptr;
  return fz_clone_context(base);
}

void PrintPageLoadError(int pageNumber) {
  std::fprintf(stderr, "error: cannot load page %d\n", pageNumber);
}

#ifdef FITZ_DEBUG_LOCKING
// Debug builds see the library's lock-checking hooks in its inline fz_lock and fz_unlock, but the
// installed library is a release build without them; here they check nothing.
void fz_assert_lock_held(fz_context*, int) {}
void fz_assert_lock_not_held(fz_context*, int) {}
void fz_lock_debug_lock(fz_context*, int) {}
void fz_lock_debug_unlock(fz_context*, int) {}
#endif
