#pragma once
// PDF library contexts. Every thread that uses the library works in a context of its own, cloned
// from one process-wide base context so that fonts, glyphs and the resource store are shared
// under the library's locks.
#include <cstddef>

struct fz_context;

// Resource-store limit of every context: decoded pictures beyond it are decoded again when
// needed, so a document full of large pictures does not hold them all in memory.
constexpr std::size_t kEngineStoreLimit = std::size_t(64) << 20;

// A new context for the calling thread, or null when none can be made. Free it with
// fz_drop_context. Errors are printed by the library as "error: %s\n".
fz_context* NewEngineContext();

// Prints "error: cannot load page N" to standard error, in the library's own form.
void PrintPageLoadError(int pageNumber);
