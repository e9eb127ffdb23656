// The watched file stream: the library's file stream rebuilt with one check before each block.
#include "engine/watched_stream.h"

#include <sys/types.h>

#include <cerrno>
#include <cstring>

#include <mupdf/fitz.h>

#include "engine/page_stop.h"

namespace {

// Big enough that the check costs nothing next to the read, small enough that a cancel is seen
// within a fraction of a second on the slowest disk.
constexpr std::size_t kBlockSize = 8192;

struct WatchedFile {
  std::FILE* file;
  const StreamWatch* watch;
  unsigned char buffer[kBlockSize];
};

void ThrowIfStopped(fz_context* ctx, const WatchedFile& state) {
  const PageStop* stop = state.watch->stop;
  if (stop != nullptr && stop->AbortRaised()) fz_throw(ctx, FZ_ERROR_ABORT, "reading stopped");
}

int NextBlock(fz_context* ctx, fz_stream* stm, std::size_t) {
  auto* state = static_cast<WatchedFile*>(stm->state);
  ThrowIfStopped(ctx, *state);
  const std::size_t n = std::fread(state->buffer, 1, sizeof state->buffer, state->file);
  if (n < sizeof state->buffer && std::ferror(state->file))
    fz_throw(ctx, FZ_ERROR_GENERIC, "read error: %s", std::strerror(errno));
  stm->rp = state->buffer;
  stm->wp = state->buffer + n;
  stm->pos += static_cast<int64_t>(n);
  if (n == 0) return EOF;
  return *stm->rp++;
}

void SeekTo(fz_context* ctx, fz_stream* stm, int64_t offset, int whence) {
  auto* state = static_cast<WatchedFile*>(stm->state);
  ThrowIfStopped(ctx, *state);
  if (fseeko(state->file, static_cast<off_t>(offset), whence) != 0)
    fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(errno));
  stm->pos = static_cast<int64_t>(ftello(state->file));
  stm->rp = stm->wp = state->buffer;
}

void DropState(fz_context* ctx, void* state) { fz_free(ctx, state); }

}  // namespace

fz_stream* OpenWatchedFileStream(fz_context* ctx, std::FILE* file, const StreamWatch& watch) {
  auto* state = static_cast<WatchedFile*>(fz_malloc(ctx, sizeof(WatchedFile)));
  state->file = file;
  state->watch = &watch;
  // The library drops the state itself when it cannot make the stream.
  fz_stream* stm = fz_new_stream(ctx, state, NextBlock, DropState);
  stm->seek = SeekTo;
  return stm;
}
