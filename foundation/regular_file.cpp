// Opening outside files without blocking. open() of a named pipe for reading waits for a writer
// unless O_NONBLOCK is given; with it the call returns at once, fstat() tells what the path
// names, and only a regular file is kept (its descriptor put back into blocking mode, which
// changes nothing for a regular file but keeps later readers on their usual footing).
#include "foundation/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool IsNonRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

int OpenRegularFileForReading(const std::string& path, RegularFileStatus& status) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    status = errno == ENOENT ? RegularFileStatus::kMissing : RegularFileStatus::kUnreadable;
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    status = RegularFileStatus::kUnreadable;
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    status = RegularFileStatus::kNotRegular;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    status = RegularFileStatus::kUnreadable;
    return -1;
  }
  status = RegularFileStatus::kOk;
  return fd;
}

RegularFileStatus ReadRegularFileCapped(const std::string& path, std::int64_t maxBytes,
                                        std::string& bytes) {
  bytes.clear();
  RegularFileStatus status = RegularFileStatus::kOk;
  const int fd = OpenRegularFileForReading(path, status);
  if (fd < 0) return status;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > maxBytes) {
    ::close(fd);
    return RegularFileStatus::kTooLarge;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      status = RegularFileStatus::kUnreadable;
      break;
    }
    // A file that grows while it is read is held to the same cap.
    if (static_cast<std::int64_t>(bytes.size()) + n > maxBytes) {
      status = RegularFileStatus::kTooLarge;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (status != RegularFileStatus::kOk) bytes.clear();
  return status;
}

FileIdentity IdentityOfOpenFile(int fd) {
  FileIdentity identity;
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return identity;
  constexpr std::int64_t kNsPerSecond = 1000000000;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  identity.size = static_cast<std::int64_t>(info.st_size);
  identity.modifiedNs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec;
  return identity;
}
