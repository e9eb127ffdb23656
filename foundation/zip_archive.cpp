// The archive writer under both ways of packing a folder. minizip writes the entries through a
// window of the temporary file (ZipOutputFile) that leaves the descriptor open, so the finished
// archive can still be flushed to disk after minizip has closed its stream. Every entry name added
// is kept, so a sweep of the folder at the end leaves out what was added while the job ran.
#include "foundation/zip_archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <minizip/ioapi.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#include "foundation/leftovers.h"
#include "foundation/text.h"
#include "foundation/zip_output.h"

namespace {

constexpr int kDeflateLevel = 8;
constexpr int kMemLevel = 8;                // zlib's default
constexpr uLong kVersionMadeBy = 20;        // MS-DOS attributes, format 2.0
constexpr uLong kUtf8NamesFlag = 1u << 11;  // general purpose bit 11: names are UTF-8
constexpr uLong kDosFolderAttribute = 0x10;
constexpr std::size_t kMaxEntryName = 0xFFFF;    // the name length field is 16 bits
constexpr std::size_t kCopyBuffer = 256 * 1024;  // large enough that a picture takes few reads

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

// A fresh file beside the output, created exclusively; -1 with errno set when that fails.
int CreateSiblingTemp(const std::string& folder, std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Hidden and named by the process's tag, so a later run removes it if this one is killed.
    path = folder + "/." + UniqueWorkTag() + ".part";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// An entry of a listing that went or became a link before it was opened: the sweep leaves it out.
bool GoneOrReplaced(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool ZipStoresName(std::string_view name) {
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

ZipArchiveWriter::~ZipArchiveWriter() { Discard(); }

ZipFolderResult ZipArchiveWriter::Open(const std::string& outputPath) {
  Discard();
  const std::string parent = ParentFolder(outputPath);
  // Whether the output may be replaced, as deleting it would tell.
  struct stat st;
  const bool exists = lstat(outputPath.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISREG(st.st_mode)) {
      // A write-protected output is the user's wish to keep it.
      if (faccessat(AT_FDCWD, outputPath.c_str(), W_OK, AT_EACCESS) != 0) return errno;
      skip_[1] = {st.st_dev, st.st_ino, true};
    }
  } else if (errno == ENOENT || errno == ENOTDIR) {
    struct stat folder;
    if (stat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
      return ZipResult::kPathNotFound;
  } else {
    return errno;
  }

  fd_ = CreateSiblingTemp(parent, tempPath_);
  if (fd_ < 0) return exists ? errno : ZipResult::kCannotCreate;
  struct stat self;
  if (fstat(fd_, &self) == 0) skip_[0] = {self.st_dev, self.st_ino, true};
  output_ = std::make_unique<ZipOutputFile>(fd_);
  zlib_filefunc64_def io = output_->FileFunctions();
  zip_ = zipOpen2_64(tempPath_.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
  if (!zip_) {
    Discard();
    return ZipResult::kCannotCreate;
  }
  outputPath_ = outputPath;
  buffer_.resize(kCopyBuffer);
  return ZipResult::kOk;
}

bool ZipArchiveWriter::Skipped(dev_t dev, ino_t ino) const {
  for (const FileId& id : skip_) {
    if (id.set && id.dev == dev && id.ino == ino) return true;
  }
  return false;
}

// One entry: a folder when `fd` is -1, else the contents of the open file `fd`.
ZipFolderResult ZipArchiveWriter::AddEntry(const std::string& name, int fd, time_t mtime,
                                           off_t size, bool store) {
  if (!IsValidUtf8(name) || name.size() > kMaxEntryName) return ZipResult::kBadArgument;
  zip_fileinfo info{};
  SetEntryTime(info, mtime);
  info.external_fa = fd < 0 ? kDosFolderAttribute : 0;
  const bool stored = store || fd < 0;
  const int zip64 = fd >= 0 && size >= 0xFFFFFFFFLL ? 1 : 0;
  int err = zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    stored ? 0 : Z_DEFLATED, stored ? 0 : kDeflateLevel, 0,
                                    -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    kVersionMadeBy, kUtf8NamesFlag, zip64);
  if (err != ZIP_OK) return FromZipError(err);
  added_.insert(name);
  ZipFolderResult result = ZipResult::kOk;
  // The file is finished: the size its descriptor gave is all there is to read, and a part that
  // fits the buffer takes one read.
  off_t left = fd >= 0 ? size : 0;
  while (left > 0) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<off_t>(left, static_cast<off_t>(buffer_.size())));
    const ssize_t n = read(fd, buffer_.data(), want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = ZipResult::kReadError;
      break;
    }
    if (n == 0) break;  // shorter than it was: what there is
    left -= n;
    err = zipWriteInFileInZip(zip_, buffer_.data(), static_cast<unsigned>(n));
    if (err != ZIP_OK) {
      result = FromZipError(err);
      break;
    }
  }
  err = zipCloseFileInZip(zip_);
  if (result == ZipResult::kOk && err != ZIP_OK) result = FromZipError(err);
  return result;
}

ZipFolderResult ZipArchiveWriter::AddFileAt(int dirFd, const std::string& leaf,
                                            const std::string& name, bool store) {
  const int fd = openat(dirFd, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ZipResult::kReadError;
  struct stat st;
  ZipFolderResult result = ZipResult::kReadError;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    result = AddEntry(name, fd, st.st_mtime, st.st_size, store);
  close(fd);
  return result;
}

ZipFolderResult ZipArchiveWriter::AddListedFile(int dirFd, const std::string& leaf,
                                                const std::string& name) {
  const int fd = openat(dirFd, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return GoneOrReplaced(errno) ? ZipResult::kOk : ZipResult::kReadError;
  struct stat st;
  ZipFolderResult result = ZipResult::kReadError;
  if (fstat(fd, &st) == 0) {
    // Replaced by something else since the listing, or the archive itself: left out.
    result = ZipResult::kOk;
    if (S_ISREG(st.st_mode) && !Skipped(st.st_dev, st.st_ino))
      result = AddEntry(name, fd, st.st_mtime, st.st_size, ZipStoresName(leaf));
  }
  close(fd);
  return result;
}

ZipFolderResult ZipArchiveWriter::AddParentFolders(int rootFd, const std::string& relative) {
  for (std::size_t slash = relative.find('/'); slash != std::string::npos;
       slash = relative.find('/', slash + 1)) {
    const std::string folder = relative.substr(0, slash);
    if (Holds(folder + "/")) continue;
    struct stat st;
    if (fstatat(rootFd, folder.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
      return ZipResult::kReadError;
    if (ZipFolderResult result = AddEntry(folder + "/", -1, st.st_mtime, 0, true)) return result;
  }
  return ZipResult::kOk;
}

ZipFolderResult ZipArchiveWriter::AddFile(int rootFd, const std::string& relative, bool store) {
  if (!zip_) return ZipResult::kCannotCreate;
  if (ZipFolderResult result = AddParentFolders(rootFd, relative)) return result;
  return AddFileAt(rootFd, relative, relative, store);
}

ZipFolderResult ZipArchiveWriter::AddTree(int rootFd) {
  if (!zip_) return ZipResult::kCannotCreate;
  const int own = fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return ZipResult::kCannotCreate;
  // The duplicate shares the listing position of the caller's descriptor: start at the top.
  lseek(own, 0, SEEK_SET);
  return AddFolder(own, std::string());
}

ZipFolderResult ZipArchiveWriter::AddFolder(int dirFd, const std::string& relative) {
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    close(dirFd);
    return ZipResult::kCannotCreate;
  }
  ZipFolderResult result = ZipResult::kOk;
  if (!relative.empty() && !Holds(relative + "/")) {
    struct stat self;
    if (fstat(dirFd, &self) != 0) self = {};
    result = AddEntry(relative + "/", -1, self.st_mtime, 0, true);
  }
  // Each name with the type the listing gave (DT_UNKNOWN where the file system gives none).
  std::vector<std::pair<std::string, unsigned char>> names;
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
      names.emplace_back(leaf, entry->d_type);
    }
  }
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
  for (const auto& [leaf, listedType] : names) {
    if (result != ZipResult::kOk) break;
    const std::string name = relative.empty() ? leaf : relative + "/" + leaf;
    unsigned char type = listedType;
    if (type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(dirFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
      const int child =
          openat(dirFd, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0 && GoneOrReplaced(errno)) continue;
      result = child < 0 ? ZipResult::kCannotCreate : AddFolder(child, name);
    } else if (type == DT_REG && !Holds(name)) {
      result = AddListedFile(dirFd, leaf, name);
    }
    // Symbolic links and special files are left out.
  }
  closedir(dir);
  return result;
}

void ZipArchiveWriter::Flushing() {
  if (output_) output_->Flush();
  if (fd_ >= 0) sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool ZipArchiveWriter::CloseStreams() {
  bool ok = true;
  if (zip_) ok = zipClose(static_cast<zipFile>(zip_), nullptr) == ZIP_OK;
  zip_ = nullptr;
  output_.reset();
  if (fd_ >= 0 && close(fd_) != 0 && errno != EINTR) ok = false;
  fd_ = -1;
  return ok;
}

ZipFolderResult ZipArchiveWriter::Commit() {
  if (!zip_) return ZipResult::kCannotCreate;
  ZipFolderResult result = ZipResult::kOk;
  if (zipClose(static_cast<zipFile>(zip_), nullptr) != ZIP_OK) result = ZipResult::kWriteError;
  zip_ = nullptr;
  if (result == ZipResult::kOk && fsync(fd_) != 0) result = ZipResult::kWriteError;
  if (!CloseStreams() && result == ZipResult::kOk) result = ZipResult::kWriteError;
  if (result == ZipResult::kOk && rename(tempPath_.c_str(), outputPath_.c_str()) != 0)
    result = errno;
  if (result != ZipResult::kOk) {
    Discard();
  } else {
    tempPath_.clear();
  }
  return result;
}

void ZipArchiveWriter::Discard() {
  CloseStreams();
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
  tempPath_.clear();
  outputPath_.clear();
  skip_[0] = skip_[1] = FileId();
  added_.clear();
}
