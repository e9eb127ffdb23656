// The package working folder: made with mkdtemp below the temporary folder, so its name is the
// job's own even when several jobs of one process write packages at the same time.
#include "writers/common/package_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "foundation/write_failure.h"
#include "foundation/zip.h"
#include "foundation/zip_stream.h"

namespace {

// The name of every working folder before its unique ending (mkdtemp replaces the X's).
constexpr char16_t kFolderPrefix[] = u"package-";
constexpr char kUniqueEnding[] = "XXXXXX";

// Whether errno says a write failed for want of room or of a writable disk. Any other value is
// not taken for the reason of an incomplete package: a call after the failed write may have left
// it (a lookup of a missing file, say), and the job then words its failure without it.
bool IsWriteError(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO || error == EROFS;
}

}  // namespace

PackageFolder::PackageFolder() = default;

PackageFolder::~PackageFolder() { Remove(); }

bool PackageFolder::Create(const WString& tempFolder, WriteFailureLog* failures) {
  Remove();
  failures_ = failures;
  // Never work at the file-system root: without a temporary folder there is no working folder.
  const WString parent = tempFolder.empty() ? SystemTempFolderW() : tempFolder;
  const WString stem = parent + u"/" + kFolderPrefix;
  std::string pattern;
  if (parent.empty() || !MakeFolder(parent) || !NativePath(stem, pattern)) return false;
  const std::size_t endingAt = pattern.size();
  pattern += kUniqueEnding;
  if (mkdtemp(pattern.data()) == nullptr) return false;
  path_ = stem + Utf8ToWide(pattern.substr(endingAt));
  templatesComplete_ = true;
  return true;
}

bool PackageFolder::CopyTemplateTree(const WString& source) {
  const bool copied = IsOpen() && CopyFolderTree(source, path_);
  if (!copied) templatesComplete_ = false;
  return copied;
}

bool PackageFolder::CopyTemplateParts(const WString& source,
                                      const std::vector<PackageTemplatePart>& parts) {
  bool all = IsOpen();
  for (const PackageTemplatePart& part : parts) {
    if (!IsOpen() || !CopyFileReplacing(source + part.source, path_ + part.destination))
      all = false;
  }
  if (!all) templatesComplete_ = false;
  return all;
}

bool PackageFolder::MovePart(const WString& from, const WString& to) {
  std::string source, destination;
  bool moved = IsOpen() && NativePath(path_ + from, source) && NativePath(path_ + to, destination);
  if (moved) {
    std::error_code error;
    std::filesystem::rename(source, destination, error);
    moved = !error;
  }
  if (!moved) templatesComplete_ = false;
  return moved;
}

bool PackageFolder::StreamTo(const WString& outputPath, const WString& firstEntry) {
  if (!IsOpen()) return false;
  auto stream = std::make_unique<StreamedZip>();
  if (stream->Start(outputPath, path_, firstEntry) != ZipResult::kOk) return false;
  stream_ = std::move(stream);
  return true;
}

void PackageFolder::StreamPart(const std::string& relative) {
  if (stream_) stream_->Append(relative);
}

bool PackageFolder::Finish(const WString& outputPath, bool partsWritten,
                           const WString& firstEntry) {
  const bool complete = IsOpen() && templatesComplete_ && partsWritten;
  if (IsOpen() && !complete && failures_ != nullptr && IsWriteError(errno))
    failures_->Note(path_, errno);
  bool written = false;
  if (stream_) {
    written = complete && stream_->Finish() == ZipResult::kOk;
  } else {
    written = complete && ZipFolderToFile(outputPath, path_, firstEntry) == ZipResult::kOk;
  }
  // The removal below must not hide why the package failed.
  const int error = errno;
  Remove();
  errno = error;
  return written;
}

void PackageFolder::Remove() {
  // The packing thread reads the folder: it stops, and its partial archive goes, first.
  stream_.reset();
  if (!path_.empty()) DeleteFolderTree(path_);
  path_.clear();
  templatesComplete_ = false;
}
