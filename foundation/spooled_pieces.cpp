#include "foundation/spooled_pieces.h"

#include <unistd.h>

#include "foundation/atomic_write.h"
#include "foundation/fd_io.h"
#include "foundation/paths.h"

namespace {

// The pieces gathered in memory go to the scratch file once they are this long: large enough
// that the file sees few writes, small beside what a job holds anyway.
constexpr std::size_t kFlushSize = 256 << 10;

}  // namespace

SpooledPieces::~SpooledPieces() { Clear(); }

void SpooledPieces::Add(std::string_view piece) {
  places_.push_back({flushed_ + gathered_.size(), piece.size()});
  if (failed_) return;  // the pieces can no longer all be read: nothing more is worth keeping
  gathered_ += piece;
  if (gathered_.size() < kFlushSize) return;
  if (!scratchTried_) {
    scratchTried_ = true;
    std::string native;
    scratch_ = NativePath(besidePath_, native) ? OpenScratchFileBeside(native) : -1;
  }
  if (scratch_ < 0) return;
  if (!WriteAllToFd(scratch_, gathered_)) {
    ::close(scratch_);
    scratch_ = -1;
    failed_ = true;
  }
  flushed_ += gathered_.size();
  gathered_ = std::string();
}

bool SpooledPieces::Read(std::size_t index, std::string& out) const {
  out.clear();
  if (failed_ || index >= places_.size()) return false;
  const Place& place = places_[index];
  if (place.offset >= flushed_) {
    out.assign(gathered_, static_cast<std::size_t>(place.offset - flushed_), place.size);
    return true;
  }
  out.resize(place.size);
  return ReadAllAtFd(scratch_, out.data(), place.size, place.offset);
}

void SpooledPieces::Clear() {
  if (scratch_ >= 0) ::close(scratch_);
  scratch_ = -1;
  scratchTried_ = false;
  failed_ = false;
  flushed_ = 0;
  places_.clear();
  gathered_ = std::string();
}
