// The packing thread takes the queued names one at a time and appends each file with the shared
// archive writer; after a failure it drops the rest, so the caller learns of it at Finish. While
// it runs, the archive is touched by that thread only; Finish and Cancel join it before using
// the archive again. After each file the disk is asked to start writing, so the flush at the
// end has little left to wait for.
#include "foundation/zip_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/paths.h"

StreamedZip::~StreamedZip() { Cancel(); }

ZipFolderResult StreamedZip::Start(const WString& outputPath, const WString& folder,
                                   const WString& firstEntry) {
  Cancel();
  std::string output, source, first;
  if (outputPath.empty() || folder.empty()) return ZipResult::kCannotCreate;
  if (!NativePath(outputPath, output) || !NativePath(folder, source) ||
      !NativeZipFirstEntry(firstEntry, first))
    return ZipResult::kBadArgument;
  root_ = open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root_ < 0) return ZipResult::kCannotCreate;
  ZipFolderResult result = archive_.Open(output);
  if (result == ZipResult::kOk && !first.empty()) {
    struct stat st;
    if (fstatat(root_, first.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      result = ZipResult::kBadArgument;
    else
      result = archive_.AddFile(root_, first, true);
  }
  if (result != ZipResult::kOk) {
    Close();
    return result;
  }
  stopping_ = dropQueue_ = false;
  failure_ = ZipResult::kOk;
  failureErrno_ = 0;
  packer_ = std::thread([this] { Pack(); });
  return ZipResult::kOk;
}

void StreamedZip::Append(const std::string& relative) {
  if (!IsStarted() || !handedIn_.insert(relative).second) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(relative);
  }
  wake_.notify_one();
}

void StreamedZip::Pack() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty() || dropQueue_ || failure_ != ZipResult::kOk) return;
    const std::string relative = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    struct stat st;
    ZipFolderResult result = ZipResult::kOk;
    int error = 0;
    // A file gone meanwhile is no failure: the sweep at the end adds whatever is there then.
    if (fstatat(root_, relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      result = archive_.AddFile(root_, relative, ZipStoresName(relative));
      error = errno;
      if (result == ZipResult::kOk) archive_.Flushing();
    }
    lock.lock();
    if (result != ZipResult::kOk) {
      failure_ = result;
      failureErrno_ = error;
    }
  }
}

void StreamedZip::Stop(QueuedFiles queued) {
  if (!IsStarted()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    dropQueue_ = queued == QueuedFiles::kDrop;
  }
  wake_.notify_one();
  packer_.join();
}

ZipFolderResult StreamedZip::Finish() {
  if (!IsStarted()) return ZipResult::kCannotCreate;
  Stop(QueuedFiles::kPack);
  ZipFolderResult result = failure_;
  if (result == ZipResult::kOk) result = archive_.AddTree(root_);
  if (result == ZipResult::kOk) {
    result = archive_.Commit();
    const int error = errno;
    Close();
    errno = error;
    return result;
  }
  const int error = failure_ != ZipResult::kOk ? failureErrno_ : errno;
  Close();
  errno = error;
  return result;
}

void StreamedZip::Cancel() {
  Stop(QueuedFiles::kDrop);
  Close();
}

void StreamedZip::Close() {
  archive_.Discard();
  if (root_ >= 0) close(root_);
  root_ = -1;
  queue_.clear();
  handedIn_.clear();
}
