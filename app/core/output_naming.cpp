#include "app/core/output_naming.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <string>

#include "app/core/format_names.h"
#include "foundation/files.h"
#include "foundation/leftovers.h"
#include "foundation/paths.h"
#include "foundation/text.h"

namespace {

// Far beyond any real folder; only stops a runaway loop on a file system that answers oddly.
constexpr int kMaxCounter = 1000000;
// The longest file name (in bytes) the Linux file systems take.
constexpr std::size_t kMaxNameBytes = 255;
// Room kept in every name for a "(n)" up to 99: a folder holding a hundred outputs of one name
// is far from real use, and a stem kept whole wherever it fits matters more.
constexpr std::size_t kCounterRoom = sizeof("(99)") - 1;
// The longest final name kept in a hidden working name: with the process tag and ".part" it
// leaves room for a writer's own temporary name beside it.
constexpr std::size_t kMaxPartialStemBytes = 120;

// The stem cut, at a whole character, to at most `maxBytes` bytes of UTF-8.
WString FitStem(const WString& stem, std::size_t maxBytes) {
  std::size_t bytes = 0, end = 0;
  while (end < stem.size()) {
    const char16_t c = stem[end];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && end + 1 < stem.size();
    const std::size_t size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (bytes + size > maxBytes) break;
    bytes += size;
    end += pair ? 2 : 1;
  }
  return stem.substr(0, end);
}

WString Candidate(const OutputTarget& target, int counter) {
  if (counter == 0) return target.base + target.ext;
  return target.base + u"(" + IntToWString(10, counter) + u")" + target.ext;
}

// rename() that fails with EEXIST instead of replacing. Falls back to link+unlink where the
// file system lacks the no-replace flag.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // No hard links either (some removable media): check, then rename.
  struct stat info;
  if (lstat(to.c_str(), &info) == 0) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

WString OutputStem(const WString& fileName) {
  if (fileName.size() <= 4) return fileName;
  return fileName.substr(0, fileName.size() - 4);
}

OutputTarget MakeOutputTarget(const WString& outputFolder, const WString& fileName, int format) {
  OutputTarget target;
  WString folder = outputFolder;
  if (folder.empty() || folder.back() != u'/') folder.push_back(u'/');
  target.ext = GetOutputExtension(format);
  // A source name near the file system's limit would leave no room for the extension: the stem
  // gives way, so the output is still made.
  const std::size_t extBytes = WideToUtf8(target.ext).size();
  const std::size_t room =
      kMaxNameBytes > extBytes + kCounterRoom ? kMaxNameBytes - extBytes - kCounterRoom : 1;
  target.base = folder + FitStem(OutputStem(fileName), room);
  target.path = target.base + target.ext;
  return target;
}

bool ReserveOutputName(OutputTarget& target, int format) {
  // A folder output is written beside its final name and moved there when complete, as a file
  // output is: nothing is made under the name yet, but the folder must take new entries.
  if (IsFolderOutput(format)) {
    std::string folder;
    const std::size_t slash = target.base.rfind(u'/');
    if (!NativePath(slash == WString::npos ? WString(u".") : target.base.substr(0, slash + 1),
                    folder) ||
        access(folder.c_str(), W_OK | X_OK) != 0)
      return false;
  }
  for (int counter = 0; counter <= kMaxCounter; ++counter) {
    WString candidate = Candidate(target, counter);
    std::string native;
    if (!NativePath(candidate, native)) return false;
    if (!FileExists(native)) {
      target.path = candidate;
      target.counter = counter;
      return true;
    }
  }
  return false;
}

WString PartialOutputPath(const WString& finalPath) {
  const std::size_t slash = finalPath.rfind(u'/');
  const WString folder = slash == WString::npos ? WString() : finalPath.substr(0, slash + 1);
  WString name = slash == WString::npos ? finalPath : finalPath.substr(slash + 1);
  // Keep the hidden name within the file system's name limit even when the final one is near
  // it, with room for a writer's own temporary name made from it.
  if (WideToUtf8(name).size() > kMaxPartialStemBytes) name = u"output";
  WString candidate;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The process's tag lets a later run tell the leftovers of a killed process.
    candidate = folder + u"." + name + u"." + Utf8ToWide(UniqueWorkTag()) + u".part";
    if (!FileExists(candidate)) break;
  }
  return candidate;
}

bool PublishOutputFile(const WString& partialPath, OutputTarget& target) {
  std::string from;
  if (!NativePath(partialPath, from)) return false;
  // Start at the name chosen when the job was built; count on from there if it was taken.
  for (int counter = target.counter; counter <= kMaxCounter; ++counter) {
    const WString candidate = Candidate(target, counter);
    std::string to;
    if (!NativePath(candidate, to)) return false;
    const int error = RenameNoReplace(from, to);
    if (error == 0) {
      target.path = candidate;
      target.counter = counter;
      return true;
    }
    if (error != EEXIST) return false;
  }
  return false;
}
