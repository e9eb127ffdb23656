#include "foundation/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>
#include <vector>

#include "foundation/leftovers.h"

namespace {

// Pieces in which a scratch file is copied into the file written.
constexpr std::size_t kCopyChunk = 1 << 20;
// A scratch file is private to the process that writes it.
constexpr mode_t kScratchMode = 0600;
// The longest file name kept in a temporary name: with the tag the name stays within the
// 255 bytes the file systems take.
constexpr std::size_t kMaxKeptNameBytes = 180;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Opens a fresh temporary file in the folder of `path`. O_EXCL so a stale or foreign file of
// the same name is never reused; the hidden name carries the process's tag and a part new on
// every call, so threads and processes don't collide and a later run can remove what a killed
// one left.
int CreateTemporary(const std::string& path, mode_t mode, std::string& tmpPath,
                    int access = O_WRONLY) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.size() > kMaxKeptNameBytes) name = "file";
  for (int attempt = 0; attempt < 32; ++attempt) {
    tmpPath = folder + (name.front() == '.' ? "" : ".") + name + "." + UniqueWorkTag() + ".part";
    const int fd = ::open(tmpPath.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  tmpPath.clear();
  return -1;
}

void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: makes the rename itself durable
  ::close(fd);
}

// Copies everything in `from` from its start to `to`.
bool CopyFrom(int from, int to) {
  std::vector<char> buffer(kCopyChunk);
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(from, buffer.data(), buffer.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return false;
    offset += n;
  }
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                         FileModeRule modeRule) {
  return WriteFileAtomicallyAround(path, bytes, -1, {}, mode, modeRule);
}

int OpenScratchFileBeside(const std::string& path) {
  if (path.empty()) return -1;
  std::string scratchPath;
  // Written page by page and read back at the end: open for both.
  const int fd = CreateTemporary(path, kScratchMode, scratchPath, O_RDWR);
  if (fd < 0) return -1;
  ::unlink(scratchPath.c_str());
  return fd;
}

bool WriteFileAtomicallyAround(const std::string& path, std::string_view head, int scratchFd,
                               std::string_view tail, mode_t mode, FileModeRule modeRule) {
  if (path.empty()) return false;
  std::string tmpPath;
  const int fd = CreateTemporary(path, mode, tmpPath);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, head);
  if (ok && scratchFd >= 0) ok = CopyFrom(scratchFd, fd);
  if (ok) ok = WriteAll(fd, tail);
  if (ok && modeRule == FileModeRule::kExact) ok = ::fchmod(fd, mode) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  errno = error;
  if (ok) ok = ::rename(tmpPath.c_str(), path.c_str()) == 0;
  if (!ok) {
    // The caller's sentence says why the write failed, not what the clean-up met.
    error = errno;
    ::unlink(tmpPath.c_str());
    errno = error;
    return false;
  }
  SyncFolderOf(path);
  return true;
}
