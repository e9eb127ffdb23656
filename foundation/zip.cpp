#include "foundation/zip.h"

#include <dirent.h>
#include <fcntl.h>
#include <minizip/ioapi.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/paths.h"
#include "foundation/text.h"

namespace {

constexpr int kDeflateLevel = 8;
constexpr int kMemLevel = 8;                // zlib's default
constexpr uLong kVersionMadeBy = 20;        // MS-DOS attributes, format 2.0
constexpr uLong kUtf8NamesFlag = 1u << 11;  // general purpose bit 11: names are UTF-8
constexpr uLong kDosFolderAttribute = 0x10;
constexpr std::size_t kMaxEntryName = 0xFFFF;  // the name length field is 16 bits

struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool set = false;
  bool Matches(const struct stat& st) const { return set && st.st_dev == dev && st.st_ino == ino; }
};

struct ZipWalk {
  zipFile zip = nullptr;
  std::string firstEntry;  // already written; skipped in the root listing
  FileId skip[2];          // the archive being written and the output it replaces
  std::vector<char> buffer = std::vector<char>(256 * 1024);
};

// Capitals for ASCII letters, as an ordinal compare that ignores case does it; names equal but
// for case fall back to their bytes, so the order never depends on the listing.
bool NameLess(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Archives, compressed files and compressed pictures gain nothing from DEFLATE.
bool IsStoredName(std::string_view name) {
  static constexpr std::string_view kStored[] = {".z",  ".zip", ".zoo", ".arc",  ".lzh", ".arj",
                                                 ".gz", ".tgz", ".jpg", ".jpeg", ".png"};
  for (std::string_view ext : kStored) {
    if (name.size() < ext.size()) continue;
    const std::string_view tail = name.substr(name.size() - ext.size());
    bool same = true;
    for (std::size_t i = 0; i < ext.size() && same; ++i) {
      char c = tail[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == ext[i];
    }
    if (same) return true;
  }
  return false;
}

ZipFolderResult FromZipError(int err) {
  return err == ZIP_PARAMERROR ? ZipResult::kBadArgument : ZipResult::kWriteError;
}

void SetEntryTime(zip_fileinfo& info, std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  if (tm.tm_year + 1900 < 1980) {  // before the first date the format can hold
    tm = std::tm{};
    tm.tm_year = 80;
    tm.tm_mday = 1;
  }
  info.tmz_date.tm_sec = static_cast<uInt>(tm.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(tm.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(tm.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(tm.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(tm.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(tm.tm_year + 1900);
}

// Adds one entry: a folder when `fd` is -1, else the contents of the open file `fd`.
ZipFolderResult AddEntry(ZipWalk& walk, const std::string& name, int fd, const struct stat& st,
                         bool store) {
  if (!IsValidUtf8(name) || name.size() > kMaxEntryName) return ZipResult::kBadArgument;
  zip_fileinfo info{};
  SetEntryTime(info, st.st_mtime);
  info.external_fa = fd < 0 ? kDosFolderAttribute : 0;
  const bool stored = store || fd < 0;
  const int zip64 = fd >= 0 && st.st_size >= 0xFFFFFFFFLL ? 1 : 0;
  int err = zipOpenNewFileInZip4_64(walk.zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    stored ? 0 : Z_DEFLATED, stored ? 0 : kDeflateLevel, 0,
                                    -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    kVersionMadeBy, kUtf8NamesFlag, zip64);
  if (err != ZIP_OK) return FromZipError(err);
  ZipFolderResult result = ZipResult::kOk;
  while (fd >= 0) {
    const ssize_t n = read(fd, walk.buffer.data(), walk.buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = ZipResult::kReadError;
      break;
    }
    if (n == 0) break;
    err = zipWriteInFileInZip(walk.zip, walk.buffer.data(), static_cast<unsigned>(n));
    if (err != ZIP_OK) {
      result = FromZipError(err);
      break;
    }
  }
  err = zipCloseFileInZip(walk.zip);
  if (result == ZipResult::kOk && err != ZIP_OK) result = FromZipError(err);
  return result;
}

ZipFolderResult AddFileAt(ZipWalk& walk, int dirFd, const std::string& leaf,
                          const std::string& name, bool store) {
  const int fd = openat(dirFd, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ZipResult::kReadError;
  struct stat st;
  ZipFolderResult result = ZipResult::kReadError;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) result = AddEntry(walk, name, fd, st, store);
  close(fd);
  return result;
}

// Adds the folder entry of `relative` (unless it is the root) and, depth first, everything in
// the open folder `dirFd`, which this takes over.
ZipFolderResult ZipAddFolder(ZipWalk& walk, int dirFd, const std::string& relative) {
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    close(dirFd);
    return ZipResult::kCannotCreate;
  }
  ZipFolderResult result = ZipResult::kOk;
  struct stat self;
  if (!relative.empty()) {
    if (fstat(dirFd, &self) != 0) self = {};
    result = AddEntry(walk, relative + "/", -1, self, true);
  }
  std::vector<std::string> names;
  if (result == ZipResult::kOk) {
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(dir);
      if (!entry) {
        if (errno != 0) result = errno;  // the listing broke off, not ended
        break;
      }
      const std::string_view leaf = entry->d_name;
      if (leaf == "." || leaf == "..") continue;
      if (relative.empty() && leaf == walk.firstEntry) continue;
      names.emplace_back(leaf);
    }
  }
  std::sort(names.begin(), names.end(), NameLess);
  for (const std::string& leaf : names) {
    if (result != ZipResult::kOk) break;
    const std::string name = relative.empty() ? leaf : relative + "/" + leaf;
    struct stat st;
    if (fstatat(dirFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    if (S_ISDIR(st.st_mode)) {
      const int child =
          openat(dirFd, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      result = child < 0 ? ZipResult::kCannotCreate : ZipAddFolder(walk, child, name);
    } else if (S_ISREG(st.st_mode) && !walk.skip[0].Matches(st) && !walk.skip[1].Matches(st)) {
      result = AddFileAt(walk, dirFd, leaf, name, IsStoredName(leaf));
    }
  }
  closedir(dir);
  return result;
}

// minizip writes through stdio; it gets a duplicate of our descriptor so that we can still flush
// the finished archive to disk after minizip has closed its stream.
voidpf ZCALLBACK OpenDescriptor(voidpf opaque, const void*, int) {
  const int fd = dup(*static_cast<int*>(opaque));
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (!file) close(fd);
  return file;
}

// A fresh file beside the output, created exclusively; -1 with errno set when that fails.
int CreateSiblingTemp(const std::string& folder, std::string& path) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "/.brevik-%d-%u-%08llx.zip.part", static_cast<int>(getpid()),
                  counter.fetch_add(1), static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
    path = folder + name;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether the output may be replaced, as deleting it would tell: 0 yes (also when it is missing),
// else the code to return.
ZipFolderResult CheckOutput(const std::string& output, const std::string& parent, ZipWalk& walk,
                            bool& exists) {
  struct stat st;
  exists = lstat(output.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISREG(st.st_mode)) {
      // A write-protected output is the user's wish to keep it.
      if (faccessat(AT_FDCWD, output.c_str(), W_OK, AT_EACCESS) != 0) return errno;
      walk.skip[1] = {st.st_dev, st.st_ino, true};
    }
    return ZipResult::kOk;
  }
  if (errno == ENOENT || errno == ENOTDIR) {
    struct stat folder;
    if (stat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
      return ZipResult::kPathNotFound;
    return ZipResult::kOk;
  }
  return errno;
}

ZipFolderResult WriteArchive(ZipWalk& walk, int fd, const std::string& tempPath,
                             const std::string& folder) {
  zlib_filefunc64_def io;
  fill_fopen64_filefunc(&io);
  io.zopen64_file = OpenDescriptor;
  int descriptor = fd;
  io.opaque = &descriptor;
  walk.zip = zipOpen2_64(tempPath.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
  if (!walk.zip) return ZipResult::kCannotCreate;

  ZipFolderResult result = ZipResult::kOk;
  const int root = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    result = ZipResult::kCannotCreate;
  } else {
    if (!walk.firstEntry.empty()) {
      struct stat st;
      if (fstatat(root, walk.firstEntry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(st.st_mode))
        result = ZipResult::kBadArgument;
      else
        result = AddFileAt(walk, root, walk.firstEntry, walk.firstEntry, true);
    }
    if (result == ZipResult::kOk) {
      result = ZipAddFolder(walk, root, std::string());
    } else {
      close(root);
    }
  }
  const int closed = zipClose(walk.zip, nullptr);
  walk.zip = nullptr;
  if (result == ZipResult::kOk && closed != ZIP_OK) result = ZipResult::kWriteError;
  if (result == ZipResult::kOk && fsync(fd) != 0) result = ZipResult::kWriteError;
  return result;
}

}  // namespace

ZipFolderResult ZipFolderToFile(const WString& outputPath, const WString& folder,
                                const WString& firstEntry) {
  std::string output, source;
  if (outputPath.empty() || folder.empty()) return ZipResult::kCannotCreate;
  if (!NativePath(outputPath, output) || !NativePath(folder, source))
    return ZipResult::kBadArgument;
  ZipWalk walk;
  if (!firstEntry.empty()) {
    if (!NativePath(firstEntry, walk.firstEntry) ||
        walk.firstEntry.find('/') != std::string::npos || walk.firstEntry == "." ||
        walk.firstEntry == "..")
      return ZipResult::kBadArgument;
  }

  const std::string parent = ParentFolder(output);
  bool exists = false;
  if (ZipFolderResult refused = CheckOutput(output, parent, walk, exists)) return refused;

  std::string tempPath;
  const int fd = CreateSiblingTemp(parent, tempPath);
  if (fd < 0) return exists ? errno : ZipResult::kCannotCreate;
  struct stat self;
  if (fstat(fd, &self) == 0) walk.skip[0] = {self.st_dev, self.st_ino, true};

  ZipFolderResult result = WriteArchive(walk, fd, tempPath, source);
  if (close(fd) != 0 && result == ZipResult::kOk && errno != EINTR) result = ZipResult::kWriteError;
  if (result == ZipResult::kOk && rename(tempPath.c_str(), output.c_str()) != 0) result = errno;
  if (result != ZipResult::kOk) unlink(tempPath.c_str());
  return result;
}
