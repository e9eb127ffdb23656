#pragma once
// A folder zipped while it is still being filled: the files a job has finished are appended on a
// packing thread of their own as they come, so that at the end only what is left of the folder
// remains to be added. The archive is written beside the output under a temporary name and
// renamed over it only when complete (see ZipArchiveWriter), so a failure or a cancel leaves no
// partial file and an existing output as it was.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "foundation/wstring.h"
#include "foundation/zip.h"
#include "foundation/zip_archive.h"

class StreamedZip {
 public:
  StreamedZip() = default;
  ~StreamedZip();  // cancels an archive not finished
  StreamedZip(const StreamedZip&) = delete;
  StreamedZip& operator=(const StreamedZip&) = delete;

  // Opens the archive for `outputPath`, adds `firstEntry` (a file directly inside `folder`, which
  // must exist) stored as the first entry and starts the packing thread. The codes are those of
  // ZipFolderToFile; the object stays closed when it fails.
  ZipFolderResult Start(const WString& outputPath, const WString& folder,
                        const WString& firstEntry);
  bool IsStarted() const { return packer_.joinable(); }

  // Hands a finished file of the folder ("a/b.jpg", below the folder) to the packing thread,
  // which appends it as the folder zip would (stored or deflated by its name), after entries
  // for its folders. The file must not change any more. A file handed in twice is added once; a
  // file gone by the time its turn comes is left to the end.
  void Append(const std::string& relative);

  // Waits for the files handed in, adds everything else of the folder in the folder zip's
  // order, finishes the archive and renames it over the output. The first failure of any step
  // is returned (with errno as that step left it); the output then keeps what it held.
  ZipFolderResult Finish();
  // Stops after the file being appended and removes the temporary archive.
  void Cancel();

 private:
  void Pack();
  // What the packing thread does with the files still queued when it is stopped.
  enum class QueuedFiles { kPack, kDrop };
  // Ends the packing thread: after the queue, or after the file in hand.
  void Stop(QueuedFiles queued);
  void Close();

  ZipArchiveWriter archive_;  // the packing thread's while it runs, the caller's after
  int root_ = -1;             // the folder, open
  std::thread packer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  bool stopping_ = false;
  bool dropQueue_ = false;
  ZipFolderResult failure_ = ZipResult::kOk;  // the packing thread's first failure
  int failureErrno_ = 0;
  std::unordered_set<std::string> handedIn_;  // the caller's thread only
};
