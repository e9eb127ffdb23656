#pragma once
// One ZIP archive being written: created beside its output under a temporary name, filled entry
// by entry, and renamed over the output only when complete, so a failure leaves no partial file
// and an existing output as it was. Both the folder zip and the archive written while a job runs
// are made with it, so their entries, names, methods and order rules are the same.
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/zip.h"
#include "foundation/zip_output.h"

// Whether a file of this name is stored rather than deflated: archives, compressed files and
// compressed pictures gain nothing from DEFLATE.
bool ZipStoresName(std::string_view name);

class ZipArchiveWriter {
 public:
  ZipArchiveWriter() = default;
  ~ZipArchiveWriter();  // discards an archive not committed
  ZipArchiveWriter(const ZipArchiveWriter&) = delete;
  ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

  // Checks that the output (a native path) may be replaced and creates the temporary archive
  // beside it. The codes are those of ZipFolderToFile.
  ZipFolderResult Open(const std::string& outputPath);
  bool IsOpen() const { return zip_ != nullptr; }

  // Adds the regular file `relative` ("a/b/c.xml") of the folder open as `rootFd` under that
  // name, stored or deflated as `store` says, after entries for its folders not yet in the
  // archive. kReadError when it is missing or no regular file.
  ZipFolderResult AddFile(int rootFd, const std::string& relative, bool store);
  // Adds, depth first in sorted order, everything below the folder open as `rootFd` that the
  // archive does not hold yet (the descriptor stays the caller's).
  ZipFolderResult AddTree(int rootFd);
  // Whether an entry of this name is in the archive.
  bool Holds(const std::string& name) const { return added_.count(name) != 0; }

  // Finishes the archive, flushes it to disk and renames it over the output; on failure the
  // temporary file is removed. `Flushing` may be called before to let the disk start early.
  ZipFolderResult Commit();
  // Starts writing to disk what the archive holds so far, without waiting for it.
  void Flushing();
  // Closes and removes the temporary archive; nothing when there is none.
  void Discard();

 private:
  struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool set = false;
  };
  bool Skipped(dev_t dev, ino_t ino) const;
  ZipFolderResult AddEntry(const std::string& name, int fd, time_t mtime, off_t size, bool store);
  ZipFolderResult AddFileAt(int dirFd, const std::string& leaf, const std::string& name,
                            bool store);
  // Adds the file `leaf` of the folder `dirFd` that its listing gave as a regular file, unless
  // it went, was replaced or is the archive itself meanwhile.
  ZipFolderResult AddListedFile(int dirFd, const std::string& leaf, const std::string& name);
  ZipFolderResult AddParentFolders(int rootFd, const std::string& relative);
  // Adds the folder entry of `relative` (unless it is the root) when missing and, depth first,
  // what the open folder `dirFd` holds; it takes the descriptor over.
  ZipFolderResult AddFolder(int dirFd, const std::string& relative);
  // Closes minizip's stream and the descriptor; false when either failed.
  bool CloseStreams();

  void* zip_ = nullptr;  // minizip's zipFile
  int fd_ = -1;
  std::unique_ptr<ZipOutputFile> output_;  // what minizip writes through, while zip_ is open
  std::string tempPath_;
  std::string outputPath_;
  FileId skip_[2];  // the archive being written and the output it replaces
  std::unordered_set<std::string> added_;
  std::vector<char> buffer_;
};
