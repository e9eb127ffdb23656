#pragma once
// The installer download without its panel: fetches the installer named by the signed update
// description into the private folder, resuming a partial file with a Range request, and
// reports progress. Only when the whole file has the SHA-256 the description announced is it
// renamed to the file name the description gives and handed to the launcher (the desktop's
// default handler in the program, a stand-in in the tests); a file that does not match is
// deleted and never started. The download's deadline grows with the announced size.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "update/download_figures.h"
#include "update/download_manager.h"
#include "update/update_description.h"

enum class InstallerFailure {
  kBadAddress,     // not an https address, or no digest or size to check it against
  kBadPackage,     // the file name is not that of a package type this system installs
  kCannotConnect,  // no connection
  kTooSlow,        // the download passed its deadline or stalled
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
  // The download's deadline; zero for the one the announced size gives (tests set a short one).
  std::chrono::milliseconds deadline{0};
};

// The package types a downloaded installer may be, by the end of its file name. The program
// is built for Debian, where the desktop opens a ".deb" in its package installer; a downloaded
// AppImage or script has no execute permission and would not run, and an archive installs
// nothing, so only ".deb" is handed to the desktop.
inline constexpr const char* kInstallerPackageTypes[] = {".deb"};
// The longest installer file name accepted, in bytes; real ones are a few dozen.
inline constexpr std::size_t kMaxInstallerNameBytes = 128;

class InstallerFetch final : public DownloadManager {
 public:
  InstallerFetch(InstallerView& view, InstallerSetup setup);

  // Starts the download of the installer the description names: its https address, SHA-256
  // (hex), size and file name. False when refused (reported as kBadAddress or kBadPackage).
  bool Start(const UpdateDescription& offered);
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

// The installer's file name in the private folder, from the name the signed description gives:
// empty (refused) when it is empty, longer than kMaxInstallerNameBytes, holds a path separator
// or a control character, starts with a dot, or does not end in one of the
// kInstallerPackageTypes after a stem; otherwise the name with every character but letters,
// digits and "._+-~" replaced by "_".
std::string InstallerFileName(const std::string& signedName);
