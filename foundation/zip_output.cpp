// The archive file behind minizip: writes are gathered in a fixed window and go to the file with
// pwrite, so the file offset is never moved and a patch of a header still in the window costs no
// system call at all.
#include "foundation/zip_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Large enough that most entries (a slide, a chapter, a sheet) end in the window with their
// header, so it is patched in memory; small enough to add little to the job's peak memory.
constexpr std::size_t kWindowBytes = 256 * 1024;

ZipOutputFile& Self(voidpf opaque) { return *static_cast<ZipOutputFile*>(opaque); }

voidpf ZCALLBACK OpenFile(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK ReadFile(voidpf, voidpf, void*, uLong) { return 0; }  // written only

uLong ZCALLBACK WriteFile(voidpf opaque, voidpf, const void* data, uLong size) {
  return static_cast<uLong>(Self(opaque).Write(data, size));
}

ZPOS64_T ZCALLBACK TellFile(voidpf opaque, voidpf) {
  return static_cast<ZPOS64_T>(Self(opaque).Tell());
}

long ZCALLBACK SeekFile(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
  return Self(opaque).Seek(offset, origin);
}

int ZCALLBACK CloseFile(voidpf opaque, voidpf) { return Self(opaque).Flush() ? 0 : -1; }

int ZCALLBACK ErrorOfFile(voidpf opaque, voidpf) { return Self(opaque).Failed() ? 1 : 0; }

}  // namespace

ZipOutputFile::ZipOutputFile(int fd)
    : fd_(fd), window_(std::make_unique_for_overwrite<char[]>(kWindowBytes)) {}

zlib_filefunc64_def ZipOutputFile::FileFunctions() {
  zlib_filefunc64_def io{};
  io.zopen64_file = OpenFile;
  io.zread_file = ReadFile;
  io.zwrite_file = WriteFile;
  io.ztell64_file = TellFile;
  io.zseek64_file = SeekFile;
  io.zclose_file = CloseFile;
  io.zerror_file = ErrorOfFile;
  io.opaque = this;
  return io;
}

off_t ZipOutputFile::End() const {
  return std::max(written_, windowStart_ + static_cast<off_t>(windowUsed_));
}

bool ZipOutputFile::WriteAt(const char* data, std::size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = pwrite(fd_, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    at += n;
    written_ = std::max(written_, at);
  }
  return true;
}

bool ZipOutputFile::Flush() {
  if (windowUsed_ > 0) WriteAt(window_.get(), windowUsed_, windowStart_);
  windowStart_ = position_;
  windowUsed_ = 0;
  return !failed_;
}

std::size_t ZipOutputFile::Write(const void* data, std::size_t size) {
  if (failed_) return 0;
  const char* bytes = static_cast<const char*>(data);
  const off_t windowEnd = windowStart_ + static_cast<off_t>(windowUsed_);
  // Within the window or right after it, and room enough: a copy.
  if (position_ < windowStart_ || position_ > windowEnd ||
      static_cast<std::size_t>(position_ - windowStart_) + size > kWindowBytes) {
    if (!Flush()) return 0;
    if (size >= kWindowBytes) {
      if (!WriteAt(bytes, size, position_)) return 0;
      position_ += static_cast<off_t>(size);
      windowStart_ = position_;
      return size;
    }
  }
  const std::size_t at = static_cast<std::size_t>(position_ - windowStart_);
  std::memcpy(window_.get() + at, bytes, size);
  windowUsed_ = std::max(windowUsed_, at + size);
  position_ += static_cast<off_t>(size);
  return size;
}

long ZipOutputFile::Seek(ZPOS64_T offset, int origin) {
  off_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = position_;
  if (origin == ZLIB_FILEFUNC_SEEK_END) base = End();
  const off_t target = base + static_cast<off_t>(offset);
  if (target < 0) return -1;
  position_ = target;
  return 0;
}
