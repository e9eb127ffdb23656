#pragma once
// PDF library contexts. Every thread that uses the library works in a context of its own. Those
// outside any job are cloned from one process-wide base context, sharing its fonts, glyphs and
// resource store under the library's locks; each job has a root context of its own, whose store,
// fonts and glyphs only its clones share.
#include <cstddef>

struct fz_context;
class PageStop;

// Resource-store limit of every context: decoded pictures beyond it are decoded again when
// needed, so a document full of large pictures does not hold them all in memory.
constexpr std::size_t kEngineStoreLimit = std::size_t(64) << 20;
// Resource-store limit of a job that renders every page once as a whole picture: room for the
// fonts and small repeated pictures (logos) a page shares with the next, none for keeping decoded
// page-sized pictures, which a scanned book never draws twice; without it the store fills with
// them up to its limit and the job holds several times what one page needs.
constexpr std::size_t kPagePictureStoreLimit = std::size_t(8) << 20;

// The library's memory budget, shared by every context: a single block larger than this is
// refused (no real page needs one: the largest render, 48 million pixels with alpha, is a
// fifth of it), and so is any block that would take the library's live memory past the
// budget. A decompression bomb then fails its page, or its opening, with a memory error instead
// of exhausting the machine.
constexpr std::size_t kLargestLibraryBlock = std::size_t(1) << 30;
constexpr std::size_t kLibraryMemoryBudget = std::size_t(2) << 30;

// The bytes the library holds now (for tests and diagnostics).
std::size_t LibraryMemoryInUse();

// A new context for the calling thread, or null when none can be made. Free it with
// fz_drop_context. Errors are printed by the library as "error: %s\n".
fz_context* NewEngineContext();

// A context for one job's work, held to the job's `stop` and its memory budget: while the stop
// has its abort raised the context gets no new block, so whatever the library decodes ends
// with a memory error at its next allocation; and its blocks may not take more than
// `memoryBudget` bytes. It shares no store, font or glyph with other jobs or the base context.
// Its resource store keeps at most `storeLimit` bytes of decoded resources.
// Free it with DropEngineContext; `stop` must outlive it.
fz_context* NewJobEngineContext(const PageStop& stop, std::size_t memoryBudget,
                                std::size_t storeLimit = kEngineStoreLimit);
// True once a block of the job context was refused because its memory budget was spent, or
// because it was larger than kLargestLibraryBlock.
bool JobMemorySpent(const fz_context* ctx);
// The bytes charged to the job context now (0 for a context made by NewEngineContext).
std::size_t JobMemoryInUse(const fz_context* ctx);
// A context for another thread doing the same job's work: it shares the job's memory account and
// stop with `ctx` (made by NewEngineContext or NewJobEngineContext), and may outlive it. Null
// when none can be made. Free it with DropEngineContext. A job's contexts take the library's
// locks only from the first clone on: call this outside any library call, before the clone's
// thread starts.
fz_context* CloneEngineContext(fz_context* ctx);
// Frees a context made by NewEngineContext, NewJobEngineContext or CloneEngineContext (null:
// nothing).
void DropEngineContext(fz_context* ctx);

// Prints "error: cannot load page N" to standard error, in the library's own form.
void PrintPageLoadError(int pageNumber);
