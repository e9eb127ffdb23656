// The watched file stream: the library's file stream rebuilt with one check before each block.
// Blocks are read with pread at the stream's own position, so a seek costs no system call, and
// a seek that lands in the block already read (the library goes back to an object it has just
// passed again and again) reads nothing at all.
#include "engine/watched_stream.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <mupdf/fitz.h>

#include "engine/page_stop.h"

namespace {

// Big enough that the check costs nothing next to the read, small enough that a cancel is seen
// within a fraction of a second on the slowest disk.
constexpr std::size_t kBlockSize = 8192;

struct WatchedFile {
  int fd;
  const StreamWatch* watch;
  int64_t blockStart;     // the file offset of buffer[0]
  std::size_t blockUsed;  // how much of buffer holds the file from there
  unsigned char buffer[kBlockSize];
};

void ThrowIfStopped(fz_context* ctx, const WatchedFile& state) {
  const PageStop* stop = state.watch->stop;
  if (stop != nullptr && stop->AbortRaised()) fz_throw(ctx, FZ_ERROR_ABORT, "reading stopped");
}

// The library's stream keeps `pos` at the file offset of `wp`, the end of what it may read.
int NextBlock(fz_context* ctx, fz_stream* stm, std::size_t) {
  auto* state = static_cast<WatchedFile*>(stm->state);
  ThrowIfStopped(ctx, *state);
  ssize_t n;
  do {
    n = pread(state->fd, state->buffer, sizeof state->buffer, static_cast<off_t>(stm->pos));
  } while (n < 0 && errno == EINTR);
  if (n < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "read error: %s", std::strerror(errno));
  state->blockStart = stm->pos;
  state->blockUsed = static_cast<std::size_t>(n);
  stm->rp = state->buffer;
  stm->wp = state->buffer + n;
  stm->pos += n;
  if (n == 0) return EOF;
  return *stm->rp++;
}

// The library turns a seek from the current position into one from the start before it calls.
void SeekTo(fz_context* ctx, fz_stream* stm, int64_t offset, int whence) {
  auto* state = static_cast<WatchedFile*>(stm->state);
  ThrowIfStopped(ctx, *state);
  int64_t target = offset;
  if (whence == SEEK_END) {
    struct stat info;
    if (fstat(state->fd, &info) != 0)
      fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(errno));
    target += static_cast<int64_t>(info.st_size);
  } else if (whence == SEEK_CUR) {
    target += stm->pos - (stm->wp - stm->rp);
  }
  if (target < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(EINVAL));
  const int64_t blockEnd = state->blockStart + static_cast<int64_t>(state->blockUsed);
  if (target >= state->blockStart && target <= blockEnd) {
    stm->rp = state->buffer + (target - state->blockStart);
    stm->wp = state->buffer + state->blockUsed;
    stm->pos = blockEnd;
    return;
  }
  stm->pos = target;
  stm->rp = stm->wp = state->buffer;
}

void DropState(fz_context* ctx, void* state) { fz_free(ctx, state); }

}  // namespace

fz_stream* OpenWatchedFileStream(fz_context* ctx, std::FILE* file, const StreamWatch& watch) {
  auto* state = static_cast<WatchedFile*>(fz_malloc(ctx, sizeof(WatchedFile)));
  state->fd = fileno(file);
  state->watch = &watch;
  state->blockStart = 0;
  state->blockUsed = 0;
  const off_t start = ftello(file);
  // The library drops the state itself when it cannot make the stream.
  fz_stream* stm = fz_new_stream(ctx, state, NextBlock, DropState);
  stm->seek = SeekTo;
  stm->pos = start > 0 ? static_cast<int64_t>(start) : 0;
  return stm;
}
