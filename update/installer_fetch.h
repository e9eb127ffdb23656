#pragma once
// The installer download without its panel: fetches the installer named by the signed update
// description into the private folder, resuming a partial file with a Range request, and
// reports progress. Only when the whole file has the SHA-256 the description announced is it
// renamed to its final name and handed to the launcher (the desktop's default handler in the
// program, a stand-in in the tests); a file that does not match is deleted and never started.
#include <cstdint>
#include <functional>
#include <string>

#include "update/download_figures.h"
#include "update/download_manager.h"

enum class InstallerFailure {
  kBadAddress,     // not an https address, or no digest to check it against
  kCannotConnect,  // no connection
  kDownload,       // an HTTP error or an incomplete body; the status text says which
  kNotVerified,    // the file did not match its digest and was deleted
  kNotSaved,       // the file could not be written or renamed in the private folder
  kNotStarted,     // the verified file is in place, but the desktop could not open it
};

class InstallerView {
 public:
  virtual ~InstallerView() = default;
  virtual void ShowProgress(const ProgressFigures& figures) = 0;
  // `statusText` is the download's status text for kDownload, the installer's path for
  // kNotStarted, else empty.
  virtual void ShowFailure(InstallerFailure failure, const std::string& statusText) = 0;
};

struct InstallerSetup {
  std::string caFile;  // trusted certificates in place of the system's; empty for the system's
  std::string folder;  // private download folder; empty for PrepareUpdateFolder()
  // Starts the verified installer; false when nothing could start it.
  std::function<bool(const std::string& path)> launch;
  // Ends the program after the installer has started.
  std::function<void()> quit;
};

// The largest installer accepted.
inline constexpr std::int64_t kMaxInstallerBytes = std::int64_t{2} * 1024 * 1024 * 1024;

class InstallerFetch final : public DownloadManager {
 public:
  InstallerFetch(InstallerView& view, InstallerSetup setup);

  // Starts the download of `url`, whose content must have the SHA-256 `sha256` (hex). False
  // when refused (reported as kBadAddress).
  bool Start(const std::string& url, const std::string& sha256);
  // Stops the download; the partial file stays for a later resume.
  void Cancel() { DeleteAll(); }
  // Writes what has arrived to the partial file and reports the figures; the panel calls it
  // every half second.
  void Progress();

  // Where the partial and the final file go (for the tests).
  const std::string& PartialPath() const { return partialPath_; }
  const std::string& FinalPath() const { return finalPath_; }

 private:
  void OnConnected(HttpDownload& task) override;
  void OnFinished(HttpDownload& task) override;
  bool SaveReceived(HttpDownload& task);
  void Fail(InstallerFailure failure, const std::string& statusText = {});
  void HandOver();

  InstallerView& view_;
  InstallerSetup setup_;
  std::string sha256_;
  std::string partialPath_;
  std::string finalPath_;
  int taskId_ = 0;
  bool connected_ = false;  // the current download's connected event has been handled
};

// The installer's file name in the private folder: ours, with the extension of the address's
// last path segment when that is a plain one (".deb", ".run").
std::string InstallerFileName(const std::string& url);
