// The installer download. The partial file is named after the announced digest, so a resume
// only ever continues the same file; it is appended to as the bytes arrive, truncated when the
// server ignores the Range request, and checked as a whole before anything is started.
#include "update/installer_fetch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <utility>

#include "update/download_status.h"
#include "update/update_description.h"
#include "update/update_folder.h"
#include "update/update_signature.h"

namespace {

// Hex digits of the digest that name the partial file.
constexpr std::size_t kPartialNameDigits = 16;
// The longest file-name extension taken over from the installer's address.
constexpr std::size_t kMaxExtensionLength = 10;
constexpr mode_t kPrivateFileMode = 0600;
constexpr char kInstallerBaseName[] = "brevik-installer";

std::int64_t FileSize(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return info.st_size;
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

std::string InstallerFileName(const std::string& url) {
  const std::string segment = LastPathSegment(url);
  const std::size_t dot = segment.rfind('.');
  if (dot == std::string::npos) return kInstallerBaseName;
  const std::string extension = segment.substr(dot + 1);
  if (extension.empty() || extension.size() > kMaxExtensionLength) return kInstallerBaseName;
  for (const char c : extension) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return kInstallerBaseName;
  }
  return std::string(kInstallerBaseName) + "." + extension;
}

InstallerFetch::InstallerFetch(InstallerView& view, InstallerSetup setup)
    : view_(view), setup_(std::move(setup)) {}

bool InstallerFetch::Start(const std::string& url, const std::string& sha256) {
  DeleteAll();
  taskId_ = 0;
  connected_ = false;
  if (!IsHttpsAddress(url) || !IsSha256Hex(sha256)) {
    Fail(InstallerFailure::kBadAddress);
    return false;
  }
  if (setup_.folder.empty()) setup_.folder = PrepareUpdateFolder();
  if (setup_.folder.empty()) {
    Fail(InstallerFailure::kNotSaved);
    return false;
  }
  sha256_.clear();
  for (const char c : sha256)
    sha256_ += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  partialPath_ = setup_.folder + "/installer-" + sha256_.substr(0, kPartialNameDigits) + ".part";
  finalPath_ = setup_.folder + "/" + InstallerFileName(url);
  std::int64_t resumeFrom = FileSize(partialPath_);
  if (resumeFrom >= kMaxInstallerBytes) {
    std::remove(partialPath_.c_str());
    resumeFrom = 0;
  }
  HttpDownloadParam param;
  param.url = url;
  param.rangeStart = resumeFrom;
  param.maxBytes = kMaxInstallerBytes - resumeFrom;
  param.caFile = setup_.caFile;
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
