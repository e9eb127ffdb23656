#include "foundation/spooled_text.h"

#include <unistd.h>

#include <cerrno>

#include "foundation/atomic_write.h"
#include "foundation/fd_io.h"
#include "foundation/paths.h"

namespace {

// The output file's permissions before the umask, as any document the user saves.
constexpr mode_t kOutputFileMode = 0666;
// The text gathered in memory goes to the scratch file once it is this long: large enough that
// the file sees few writes, small beside what a job holds anyway.
constexpr std::size_t kFlushSize = 256 << 10;

}  // namespace

SpooledText::~SpooledText() {
  if (scratch_ >= 0) ::close(scratch_);
}

void SpooledText::Append(std::string_view text) {
  if (failed_) return;  // the file can no longer be saved: nothing more is worth keeping
  if (gathered_.size() + text.size() < kFlushSize) {
    gathered_ += text;
    return;
  }
  if (!scratchTried_) {
    scratchTried_ = true;
    std::string native;
    scratch_ = NativePath(outputPath_, native) ? OpenScratchFileBeside(native) : -1;
  }
  if (scratch_ < 0) {
    gathered_ += text;
    return;
  }
  // What has gathered goes first, then the new text as it is: a large piece is not copied into
  // memory only to be written out at once.
  if (!WriteAllToFd(scratch_, gathered_) || !WriteAllToFd(scratch_, text)) {
    // What the scratch file holds is torn: the file can no longer be saved. Why is kept for the
    // job's sentence (a full disk, mostly).
    error_ = errno;
    ::close(scratch_);
    scratch_ = -1;
    failed_ = true;
  }
  gathered_.clear();
}

bool SpooledText::Save(std::string_view head, std::string_view tail) {
  if (failed_) {
    errno = error_;
    return false;
  }
  std::string native;
  if (!NativePath(outputPath_, native)) return false;
  if (scratch_ < 0) {
    gathered_ += tail;
    return WriteFileAtomicallyAround(native, head, -1, gathered_, kOutputFileMode,
                                     FileModeRule::kLessUmask);
  }
  // The rest goes after what the scratch file holds, rather than being copied before the tail.
  if (!WriteAllToFd(scratch_, gathered_)) return false;
  gathered_ = std::string();
  return WriteFileAtomicallyAround(native, head, scratch_, tail, kOutputFileMode,
                                   FileModeRule::kLessUmask);
}
