// One process-wide base context of the PDF library with its locks, cloned for each thread, so that
// fonts and decoded resources are shared while every thread keeps its own error handling.
#include "engine/mupdf_context.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <mupdf/fitz.h>

namespace {

std::mutex g_library_locks[FZ_LOCK_MAX];

void LockLibrary(void*, int lock) { g_library_locks[lock].lock(); }
void UnlockLibrary(void*, int lock) { g_library_locks[lock].unlock(); }

// The live bytes of the library, kept by its allocator. Process-wide, as the base context and
// its clones that share the allocator are.
std::atomic<std::size_t> g_library_bytes{0};

// Every block carries its size in front, so that freeing and growing can keep the count; the
// header keeps the block aligned as malloc aligns.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

// Takes `size` bytes of the budget; false (and nothing taken) when they do not fit.
bool TakeBudget(std::size_t size) {
  if (size > kLargestLibraryBlock) return false;
  std::size_t live = g_library_bytes.load(std::memory_order_relaxed);
  do {
    if (size > kLibraryMemoryBudget - std::min(live, kLibraryMemoryBudget)) return false;
  } while (!g_library_bytes.compare_exchange_weak(live, live + size, std::memory_order_relaxed));
  return true;
}

void GiveBudget(std::size_t size) { g_library_bytes.fetch_sub(size, std::memory_order_relaxed); }

std::size_t& BlockSize(void* block) { return *static_cast<std::size_t*>(block); }

void* BudgetMalloc(void*, std::size_t size) {
  if (!TakeBudget(size)) return nullptr;
  void* block = std::malloc(size + kBlockHeader);
  if (block == nullptr) {
    GiveBudget(size);
    return nullptr;
  }
  BlockSize(block) = size;
  return static_cast<char*>(block) + kBlockHeader;
}

void BudgetFree(void*, void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kBlockHeader;
  GiveBudget(BlockSize(block));
  std::free(block);
}

void* BudgetRealloc(void* user, void* pointer, std::size_t size) {
  if (pointer == nullptr) return BudgetMalloc(user, size);
  if (size == 0) {
    BudgetFree(user, pointer);
    return nullptr;
  }
  void* block = static_cast<char*>(pointer) - kBlockHeader;
  const std::size_t old = BlockSize(block);
  if (size > kLargestLibraryBlock) return nullptr;
  if (size > old && !TakeBudget(size - old)) return nullptr;
  void* grown = std::realloc(block, size + kBlockHeader);
  if (grown == nullptr) {
    if (size > old) GiveBudget(size - old);
    return nullptr;
  }
  if (size < old) GiveBudget(old - size);
  BlockSize(grown) = size;
  return static_cast<char*>(grown) + kBlockHeader;
}

// Made once and kept for the whole process: clones share its store and caches.
fz_context* BaseContext() {
  static fz_context* base = [] {
    static fz_locks_context locks{nullptr, LockLibrary, UnlockLibrary};
    static fz_alloc_context budgeted{nullptr, BudgetMalloc, BudgetRealloc, BudgetFree};
    fz_context* ctx = fz_new_context(&budgeted, &locks, kEngineStoreLimit);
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

std::size_t LibraryMemoryInUse() { return g_library_bytes.load(std::memory_order_relaxed); }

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
