#pragma once
// The file minizip writes an archive through: a window of the archive's newest bytes is kept in
// memory and written out with positioned writes only when it is full or the archive closes.
// minizip goes back after each entry to fill in the checksum and sizes of that entry's local
// header; while the header is still in the window, that is a copy in memory instead of two
// seeks, a flush and a small write on the file. The window has a fixed size, so memory does not
// grow with the archive, and the bytes on disk are the same as a plain stream would leave.
#include <minizip/ioapi.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>

class ZipOutputFile {
 public:
  // Writes into `fd`, which stays the caller's, from its offset 0 on.
  explicit ZipOutputFile(int fd);
  ZipOutputFile(const ZipOutputFile&) = delete;
  ZipOutputFile& operator=(const ZipOutputFile&) = delete;

  // minizip's file functions for this file; the name and mode minizip passes are ignored.
  zlib_filefunc64_def FileFunctions();

  std::size_t Write(const void* data, std::size_t size);
  off_t Tell() const { return position_; }
  // 0 on success, -1 for a position before the start (as fseeko reports).
  long Seek(ZPOS64_T offset, int origin);
  // Writes the window out; false when any write failed.
  bool Flush();
  bool Failed() const { return failed_; }

 private:
  off_t End() const;
  // Writes `size` bytes at `at` with positioned writes, every byte or a failure.
  bool WriteAt(const char* data, std::size_t size, off_t at);

  int fd_;
  // Left as allocated, not cleared: only bytes copied in are ever written out, so a small
  // archive touches no more of the window's memory than it fills.
  std::unique_ptr<char[]> window_;
  off_t windowStart_ = 0;  // the archive offset of window_[0]
  std::size_t windowUsed_ = 0;
  off_t position_ = 0;  // where the next write goes
  off_t written_ = 0;   // the end of what is on disk already
  bool failed_ = false;
};
