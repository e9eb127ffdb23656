// The installer download. The partial file is named after the announced digest, so a resume
// only ever continues the same file; it is appended to as the bytes arrive, truncated when the
// server ignores the Range request, and checked as a whole before anything is started.
#include "update/installer_fetch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include "update/download_status.h"
#include "update/update_description.h"
#include "update/update_folder.h"
#include "update/update_signature.h"

namespace {

// Hex digits of the digest that name the partial file.
constexpr std::size_t kPartialNameDigits = 16;
constexpr mode_t kPrivateFileMode = 0600;

std::int64_t FileSize(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return info.st_size;
}

// ASCII letters and digits and "._+-~": what a package name is made of. Blanks, quotes and the
// bytes of other characters are replaced, so the name reads the same in every tool.
bool IsPlainNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("._+-~").find(c) != std::string_view::npos;
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return close(fd) == 0;
}

}  // namespace

std::string InstallerFileName(const std::string& signedName) {
  if (signedName.empty() || signedName.size() > kMaxInstallerNameBytes) return {};
  if (signedName.front() == '.') return {};
  for (const char c : signedName) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return {};
  }
  const bool knownType = std::any_of(
      std::begin(kInstallerPackageTypes), std::end(kInstallerPackageTypes),
      [&](const std::string_view type) {
        return signedName.size() > type.size() &&
               std::string_view(signedName).substr(signedName.size() - type.size()) == type;
      });
  if (!knownType) return {};
  std::string name = signedName;
  for (char& c : name) {
    if (!IsPlainNameCharacter(c)) c = '_';
  }
  return name;
}

InstallerFetch::InstallerFetch(InstallerView& view, InstallerSetup setup)
    : view_(view), setup_(std::move(setup)) {}

bool InstallerFetch::Start(const UpdateDescription& offered) {
  DeleteAll();
  taskId_ = 0;
  connected_ = false;
  if (!IsHttpsAddress(offered.installerUrl) || !IsSha256Hex(offered.installerSha256) ||
      offered.installerSize <= 0) {
    Fail(InstallerFailure::kBadAddress);
    return false;
  }
  const std::string fileName = InstallerFileName(offered.installerName);
  if (fileName.empty()) {
    Fail(InstallerFailure::kBadPackage);
    return false;
  }
  if (setup_.folder.empty()) setup_.folder = PrepareUpdateFolder();
  if (setup_.folder.empty()) {
    Fail(InstallerFailure::kNotSaved);
    return false;
  }
  sha256_.clear();
  for (const char c : offered.installerSha256)
    sha256_ += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  partialPath_ = setup_.folder + "/installer-" + sha256_.substr(0, kPartialNameDigits) + ".part";
  finalPath_ = setup_.folder + "/" + fileName;
  std::int64_t resumeFrom = FileSize(partialPath_);
  // A partial file as long as the whole installer or longer cannot be continued.
  if (resumeFrom >= offered.installerSize) {
    std::remove(partialPath_.c_str());
    resumeFrom = 0;
  }
  HttpDownloadParam param;
  param.url = offered.installerUrl;
  param.rangeStart = resumeFrom;
  // A 206 answer brings the rest and a 200 answer (the Range ignored) the whole file; neither is
  // longer than the signed size.
  param.maxBytes = offered.installerSize;
  param.caFile = setup_.caFile;
  param.limits = SizedFileLimits(offered.installerSize);
  if (setup_.deadline.count() > 0) param.limits.deadline = setup_.deadline;
  taskId_ = AddDownload(std::move(param));
  view_.ShowProgress(ComputeProgressFigures(0, -1, 0));
  return true;
}

void InstallerFetch::Fail(InstallerFailure failure, const std::string& statusText) {
  DeleteAll();
  view_.ShowFailure(failure, statusText);
}

bool InstallerFetch::SaveReceived(HttpDownload& task) {
  std::string bytes;
  task.PopReceivedData(bytes);
  const int status = task.StatusCode();
  // Only the body of the file itself goes into the partial file, never an error page.
  if (bytes.empty() || (status != 200 && status != 206)) return true;
  return AppendToFile(partialPath_, bytes);
}

void InstallerFetch::Progress() {
  Poll();
  HttpDownload* task = FindTask(taskId_);
  // Nothing is written before the connected event has decided whether the partial file stays.
  if (!task || !connected_) return;
  if (!SaveReceived(*task)) {
    Fail(InstallerFailure::kNotSaved);
    return;
  }
  const DownloadFigures figures = task->Figures();
  const std::int64_t before = task->StatusCode() == 206 ? task->Param().rangeStart : 0;
  const std::int64_t length = task->ContentLength();
  view_.ShowProgress(ComputeProgressFigures(
      before + figures.totalBytes, length < 0 ? -1 : before + length, figures.bytesPerSecond));
}

void InstallerFetch::OnConnected(HttpDownload& task) {
  connected_ = true;
  if (task.StatusCode() == 0) {
    Fail(InstallerFailure::kCannotConnect);
    return;
  }
  // A server that ignores the Range request sends the whole file again from its start.
  if (task.StatusCode() == 200 && task.Param().rangeStart > 0) std::remove(partialPath_.c_str());
}

void InstallerFetch::OnFinished(HttpDownload& task) {
  const bool saved = SaveReceived(task);
  const std::int64_t received = task.Figures().totalBytes;
  if (task.TimedOut() && task.StatusCode() != 0) {
    Fail(InstallerFailure::kTooSlow);
    return;
  }
  if (!DownloadSucceeded(task, received)) {
    Fail(InstallerFailure::kDownload, DownloadStatusText(task, received));
    return;
  }
  if (!saved) {
    Fail(InstallerFailure::kNotSaved);
    return;
  }
  HandOver();
}

void InstallerFetch::HandOver() {
  // Never start a file that is not exactly the one the signed description announced.
  if (Sha256OfFile(partialPath_) != sha256_) {
    std::remove(partialPath_.c_str());
    Fail(InstallerFailure::kNotVerified);
    return;
  }
  std::remove(finalPath_.c_str());
  if (std::rename(partialPath_.c_str(), finalPath_.c_str()) != 0) {
    Fail(InstallerFailure::kNotSaved);
    return;
  }
  // The program quits only once the installer has started; otherwise the user is told.
  if (!setup_.launch || !setup_.launch(finalPath_)) {
    Fail(InstallerFailure::kNotStarted, finalPath_);
    return;
  }
  if (setup_.quit) setup_.quit();
}
