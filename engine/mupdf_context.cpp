// One process-wide base context of the PDF library with its locks, cloned for each thread, so that
// fonts and decoded resources are shared while every thread keeps its own error handling.
#include "engine/mupdf_context.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#include <mupdf/fitz.h>

#include "engine/page_stop.h"

namespace {

// The live bytes of the library, kept by its allocator. Process-wide, as the base context and
// its clones that share the allocator are.
std::atomic<std::size_t> g_library_bytes{0};

// Takes `size` bytes of `live` when they stay within `budget`; false (and nothing taken) else.
bool TakeFrom(std::atomic<std::size_t>& live, std::size_t budget, std::size_t size) {
  std::size_t now = live.load(std::memory_order_relaxed);
  do {
    if (size > budget - std::min(now, budget)) return false;
  } while (!live.compare_exchange_weak(now, now + size, std::memory_order_relaxed));
  return true;
}

}  // namespace

// What the blocks of one job context are charged to. Blocks may outlive the context (the shared
// store keeps decoded resources and frees them later from any thread), so the account lives
// until the context and every block charged to it are gone: each holds one reference.
struct JobMemoryAccount {
  std::atomic<std::size_t> bytes{0};
  std::atomic<std::size_t> references{1};  // the context's
  std::atomic<bool> spent{false};
  std::size_t budget = 0;
  const PageStop* stop = nullptr;  // read only by the account's contexts, while they live
  // Set once a second context is cloned from the job's: from then on its contexts may work on
  // several threads at once and take the library's locks. Until then the job's one context
  // works on one thread at a time, shares no object with any other context, and has nothing
  // to lock against.
  std::atomic<bool> threaded{false};
};

namespace {

std::mutex g_library_locks[FZ_LOCK_MAX];

// The library's lock callbacks; `user` is the calling context's account (the base context and
// its clones have none and always lock). A context's account lives as long as the context, and
// the library calls these only through a live context.
bool NeedsLocks(const void* user) {
  const auto* account = static_cast<const JobMemoryAccount*>(user);
  return account == nullptr || account->threaded.load(std::memory_order_relaxed);
}
void LockLibrary(void* user, int lock) {
  if (NeedsLocks(user)) g_library_locks[lock].lock();
}
void UnlockLibrary(void* user, int lock) {
  if (NeedsLocks(user)) g_library_locks[lock].unlock();
}

void ReleaseAccount(JobMemoryAccount* account) {
  if (account->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete account;
}

// Every block carries its size and its account in front, so that freeing and growing can keep
// the counts; the header keeps the block aligned as malloc aligns.
struct BlockHeader {
  std::size_t size;
  JobMemoryAccount* account;
};
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);
static_assert(sizeof(BlockHeader) <= kBlockHeader);

BlockHeader& HeaderOf(void* block) { return *static_cast<BlockHeader*>(block); }

// True when the context whose allocator got `user` belongs to a job that is to stop: refusing
// its next block is what ends the library's work inside a decoder that looks at no stop of its
// own. Asked only of the working context's own account, whose stop outlives the context.
bool WorkerStopped(const void* user) {
  const auto* account = static_cast<const JobMemoryAccount*>(user);
  return account != nullptr && account->stop != nullptr && account->stop->AbortRaised();
}

// A block larger than any real page needs is refused; a job asking for one spends its budget
// with it, since nothing it goes on to do can be trusted to stay small.
bool Oversized(void* user, std::size_t size) {
  if (size <= kLargestLibraryBlock) return false;
  if (auto* account = static_cast<JobMemoryAccount*>(user))
    account->spent.store(true, std::memory_order_relaxed);
  return true;
}

// Takes `size` bytes of the library's budget and of the account's (may be null); false (and
// nothing taken) when they do not fit. A refusal by the job's own budget marks its account
// spent.
bool TakeBudget(JobMemoryAccount* account, std::size_t size) {
  if (account != nullptr) {
    if (!TakeFrom(account->bytes, account->budget, size)) {
      account->spent.store(true, std::memory_order_relaxed);
      return false;
    }
  }
  if (TakeFrom(g_library_bytes, kLibraryMemoryBudget, size)) return true;
  if (account != nullptr) account->bytes.fetch_sub(size, std::memory_order_relaxed);
  return false;
}

void GiveBudget(JobMemoryAccount* account, std::size_t size) {
  g_library_bytes.fetch_sub(size, std::memory_order_relaxed);
  if (account != nullptr) account->bytes.fetch_sub(size, std::memory_order_relaxed);
}

void* BudgetMalloc(void* user, std::size_t size) {
  auto* account = static_cast<JobMemoryAccount*>(user);
  if (WorkerStopped(user) || Oversized(user, size) || !TakeBudget(account, size)) return nullptr;
  void* block = std::malloc(size + kBlockHeader);
  if (block == nullptr) {
    GiveBudget(account, size);
    return nullptr;
  }
  HeaderOf(block) = {size, account};
  if (account != nullptr) account->references.fetch_add(1, std::memory_order_relaxed);
  return static_cast<char*>(block) + kBlockHeader;
}

void BudgetFree(void*, void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kBlockHeader;
  const BlockHeader header = HeaderOf(block);
  GiveBudget(header.account, header.size);
  std::free(block);
  if (header.account != nullptr) ReleaseAccount(header.account);
}

// A block keeps the account it was made under; its growth is charged there, and refused when
// the context growing it belongs to a job that is to stop.
void* BudgetRealloc(void* user, void* pointer, std::size_t size) {
  if (pointer == nullptr) return BudgetMalloc(user, size);
  if (size == 0) {
    BudgetFree(user, pointer);
    return nullptr;
  }
  void* block = static_cast<char*>(pointer) - kBlockHeader;
  const BlockHeader header = HeaderOf(block);
  const std::size_t old = header.size;
  if (Oversized(user, size)) return nullptr;
  if (size > old && (WorkerStopped(user) || !TakeBudget(header.account, size - old)))
    return nullptr;
  void* grown = std::realloc(block, size + kBlockHeader);
  if (grown == nullptr) {
    if (size > old) GiveBudget(header.account, size - old);
    return nullptr;
  }
  if (size < old) GiveBudget(header.account, old - size);
  HeaderOf(grown).size = size;
  return static_cast<char*>(grown) + kBlockHeader;
}

// A context with a resource store, fonts and glyph cache of its own, under the library's
// locks, whose blocks are charged to `account` (null: to no job), and whose store keeps at most
// `storeLimit` bytes. Null when none can be made.
fz_context* NewRootContext(JobMemoryAccount* account, std::size_t storeLimit) {
  // The library copies both into the context, and its clones copy them from it.
  const fz_locks_context locks{account, LockLibrary, UnlockLibrary};
  const fz_alloc_context budgeted{account, BudgetMalloc, BudgetRealloc, BudgetFree};
  fz_context* ctx = fz_new_context(&budgeted, &locks, storeLimit);
  if (ctx == nullptr) return nullptr;
  fz_try(ctx) { fz_register_document_handlers(ctx); }
  fz_catch(ctx) {
    fz_drop_context(ctx);
    ctx = nullptr;
  }
  return ctx;
}

// Made once and kept for the whole process: clones share its store and caches.
fz_context* BaseContext() {
  static fz_context* base = NewRootContext(nullptr, kEngineStoreLimit);
  return base;
}

}  // namespace

std::size_t LibraryMemoryInUse() { return g_library_bytes.load(std::memory_order_relaxed); }

fz_context* NewEngineContext() {
  fz_context* base = BaseContext();
  if (base == nullptr) return nullptr;
  return fz_clone_context(base);
}

// A job's context is a root of its own rather than a clone of the base: the library's store
// hands one document the fonts it loaded for another whenever their font dictionaries compare
// equal, and a font makes the blocks of its glyph-bounds table as glyphs are first bounded,
// with no lock. Two jobs at once, or a job and the preview, would bound glyphs of one font
// together and could each make the same block, one of them lost. A job's own store keeps its
// fonts to the job's threads, and frees what the job decoded once the job ends.
fz_context* NewJobEngineContext(const PageStop& stop, std::size_t memoryBudget,
                                std::size_t storeLimit) {
  auto* account = new (std::nothrow) JobMemoryAccount;
  if (account == nullptr) return nullptr;
  account->budget = memoryBudget;
  account->stop = &stop;
  fz_context* ctx = NewRootContext(account, storeLimit);
  if (ctx == nullptr) ReleaseAccount(account);
  return ctx;
}

fz_context* CloneEngineContext(fz_context* ctx) {
  if (ctx == nullptr) return nullptr;
  // Before the clone exists, on the one thread the job's contexts work on so far and outside
  // any library call (so outside any of its locks): every lock taken after this is real, on
  // this thread and on the thread the clone is handed to.
  if (auto* account = static_cast<JobMemoryAccount*>(ctx->alloc.user))
    account->threaded.store(true, std::memory_order_relaxed);
  fz_context* clone = fz_clone_context(ctx);
  if (clone == nullptr) return nullptr;
  // The clone's allocator is a copy of the job context's, account and all: it holds a reference
  // of its own, given back by DropEngineContext.
  if (auto* account = static_cast<JobMemoryAccount*>(clone->alloc.user))
    account->references.fetch_add(1, std::memory_order_relaxed);
  return clone;
}

bool JobMemorySpent(const fz_context* ctx) {
  const auto* account = static_cast<const JobMemoryAccount*>(ctx->alloc.user);
  return account != nullptr && account->spent.load(std::memory_order_relaxed);
}

std::size_t JobMemoryInUse(const fz_context* ctx) {
  const auto* account = static_cast<const JobMemoryAccount*>(ctx->alloc.user);
  return account != nullptr ? account->bytes.load(std::memory_order_relaxed) : 0;
}

void DropEngineContext(fz_context* ctx) {
  if (ctx == nullptr) return;
  auto* account = static_cast<JobMemoryAccount*>(ctx->alloc.user);
  fz_drop_context(ctx);
  if (account != nullptr) ReleaseAccount(account);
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
