#include "foundation/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "foundation/paths.h"
#include "foundation/text.h"

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Opens for writing (created when missing, else truncated), writes the pieces in order and
// closes. Any failure, the close included, gives false.
bool WritePieces(const std::string& path, std::initializer_list<std::string_view> pieces) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_TRUNC;
  int fd;
  do {
    fd = open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  bool ok = true;
  for (std::string_view piece : pieces) {
    if (!WriteAll(fd, piece.data(), piece.size())) {
      ok = false;
      break;
    }
  }
  if (close(fd) != 0 && errno != EINTR) ok = false;
  return ok;
}

bool WriteWideFile(const WString& path, std::initializer_list<std::string_view> pieces) {
  std::string native;
  if (!NativePath(path, native)) return false;
  return WritePieces(native, pieces);
}

// Copies what the open file `in` (which this takes over and closes) holds into the new file
// `destination`. On failure nothing is left at `destination`.
bool CopyDescriptorToNewFile(int in, const std::string& destination) {
  const int out =
      open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, buffer, static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  close(in);
  if (close(out) != 0 && errno != EINTR) ok = false;
  if (!ok) unlink(destination.c_str());
  return ok;
}

// Removes everything inside the open folder `dirFd` (which this takes over), never following a
// symbolic link: a subfolder is opened with O_NOFOLLOW relative to its parent, so a link swapped
// in meanwhile is not entered.
void DeleteFolderContents(int dirFd) {
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    close(dirFd);
    return;
  }
  // Names first: removing entries while the listing runs may make it skip some. The listing's
  // own type spares a stat per file; only where the file system gives none is it asked.
  std::vector<std::pair<std::string, unsigned char>> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name, entry->d_type);
  }
  const int fd = dirfd(dir);
  for (const auto& [name, listedType] : names) {
    bool folder = listedType == DT_DIR;
    if (listedType == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      folder = S_ISDIR(st.st_mode);
    }
    // A folder put in place of a listed file makes the unlink fail: it stays, as after a race.
    if (folder) {
      const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) DeleteFolderContents(child);
      unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(fd, name.c_str(), 0);
    }
  }
  closedir(dir);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

bool FileExists(const WString& path) {
  std::string native;
  return NativePath(path, native) && FileExists(native);
}

bool WriteUtf8File(const WString& path, const WString& text) {
  // An empty text is judged before conversion: text that starts with a NUL still makes a file.
  if (text.empty()) return false;
  const std::string utf8 = WideToUtf8(text);
  return WriteWideFile(path, {utf8});
}

bool WriteUtf8File(const WString& path, std::string_view utf8) {
  if (utf8.empty()) return false;
  return WriteWideFile(path, {utf8});
}

bool WriteStringFile(const WString& path, const std::string& bytes) {
  if (bytes.empty()) return false;
  return WriteWideFile(path, {bytes});
}

bool WriteUtf8FileWithBom(const WString& path, const WString& text) {
  return WriteUtf8FileWithBom(path, WideToUtf8(text));
}

bool WriteUtf8FileWithBom(const WString& path, std::string_view utf8) {
  return WriteWideFile(path, {kBom, utf8});
}

bool WriteBufferFile(const WString& path, const void* data, std::size_t count) {
  if (!data && count > 0) return false;
  const std::string_view bytes(static_cast<const char*>(data), data ? count : 0);
  return WriteWideFile(path, {bytes});
}

void DeleteFolderTree(const std::string& folder) {
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // An empty path or the file-system root is never what a caller means to wipe.
  if (root.empty() || root == "/") return;
  const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  DeleteFolderContents(fd);
  rmdir(root.c_str());
}

void DeleteFolderTree(const WString& folder) {
  std::string native;
  if (NativePath(folder, native)) DeleteFolderTree(native);
}

namespace {

// Copies the entries of the open folder `sourceFd` (which this takes over) into the folder
// `destination`, which exists. Subfolders are opened with O_NOFOLLOW relative to their parent,
// so a link swapped in meanwhile is not entered.
bool CopyFolderContents(int sourceFd, const std::string& destination) {
  DIR* dir = fdopendir(sourceFd);
  if (!dir) {
    close(sourceFd);
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());  // a fixed order: the copies are made the same way
  const int fd = dirfd(dir);
  bool all = true;
  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      all = false;
      continue;
    }
    const std::string target = destination + "/" + name;
    if (S_ISDIR(st.st_mode)) {
      const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      const bool made = mkdir(target.c_str(), 0777) == 0 || errno == EEXIST;
      if (child < 0 || !made) {
        if (child >= 0) close(child);
        all = false;
        continue;
      }
      if (!CopyFolderContents(child, target)) all = false;
    } else if (S_ISREG(st.st_mode)) {
      const int in = openat(fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (in < 0) {
        all = false;
        continue;
      }
      unlink(target.c_str());  // replaced, never written through a link already there
      if (!CopyDescriptorToNewFile(in, target)) all = false;
    }
    // Symbolic links and special files are skipped on purpose.
  }
  closedir(dir);
  return all;
}

}  // namespace

bool CopyFolderTree(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return false;
  const int fd = open(source.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  if (mkdir(destination.c_str(), 0777) != 0 && errno != EEXIST) {
    close(fd);
    return false;
  }
  return CopyFolderContents(fd, destination);
}

bool MakeFolder(const WString& path) {
  std::string native;
  if (!NativePath(path, native)) return false;
  std::error_code error;
  std::filesystem::create_directories(native, error);
  return !error && std::filesystem::is_directory(native, error);
}

bool CopyFileReplacing(const WString& source, const WString& destination) {
  std::string from, to;
  if (!NativePath(source, from) || !NativePath(destination, to)) return false;
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

bool CopyFolderTree(const WString& source, const WString& destination) {
  std::string nativeSource;
  std::string nativeDestination;
  return NativePath(source, nativeSource) && NativePath(destination, nativeDestination) &&
         CopyFolderTree(nativeSource, nativeDestination);
}

bool CopyFileContents(const std::string& source, const std::string& destination) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  return CopyDescriptorToNewFile(in, destination);
}
