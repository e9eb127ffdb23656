// The folder zip: the first entry, when asked for, then the whole folder in sorted order, all
// through one archive writer.
#include "foundation/zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "foundation/paths.h"
#include "foundation/zip_archive.h"

namespace {

// The entries of `folder` into the open archive: `firstEntry` (when given) first and stored.
ZipFolderResult AddFolderContents(ZipArchiveWriter& archive, const std::string& folder,
                                  const std::string& firstEntry) {
  const int root = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return ZipResult::kCannotCreate;
  ZipFolderResult result = ZipResult::kOk;
  if (!firstEntry.empty()) {
    struct stat st;
    if (fstatat(root, firstEntry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      result = ZipResult::kBadArgument;
    else
      result = archive.AddFile(root, firstEntry, true);
  }
  if (result == ZipResult::kOk) result = archive.AddTree(root);
  close(root);
  return result;
}

}  // namespace

bool NativeZipFirstEntry(const WString& firstEntry, std::string& native) {
  native.clear();
  if (firstEntry.empty()) return true;
  return NativePath(firstEntry, native) && native.find('/') == std::string::npos && native != "." &&
         native != "..";
}

ZipFolderResult ZipFolderToFile(const WString& outputPath, const WString& folder,
                                const WString& firstEntry) {
  std::string output, source, first;
  if (outputPath.empty() || folder.empty()) return ZipResult::kCannotCreate;
  if (!NativePath(outputPath, output) || !NativePath(folder, source))
    return ZipResult::kBadArgument;
  if (!NativeZipFirstEntry(firstEntry, first)) return ZipResult::kBadArgument;

  ZipArchiveWriter archive;
  if (ZipFolderResult refused = archive.Open(output)) return refused;
  const ZipFolderResult result = AddFolderContents(archive, source, first);
  if (result != ZipResult::kOk) return result;  // the writer removes its temporary file
  return archive.Commit();
}
