// The steps of an update check. The description is only read once its detached signature has
// been checked over the exact bytes received; every address in it is checked again when it is
// read. The advert picture is downloaded into memory up to its announced size and saved under a
// name of ours in the private folder.
#include "update/update_check.h"

#include <sys/stat.h>

#include <utility>

#include "foundation/atomic_write.h"
#include "foundation/settings.h"
#include "foundation/text.h"
#include "update/download_status.h"
#include "update/update_folder.h"

namespace {

constexpr char kSkipVersion[] = "Skip Version";
constexpr char kRemindVersion[] = "0.0.0.0";
constexpr mode_t kPrivateFileMode = 0600;

std::string ReadSetting(const char* name) {
  return WideToUtf8(ReadSettingString(Utf8ToWide(name)));
}

void WriteSetting(const char* name, const std::string& value) {
  WriteSettingString(false, Utf8ToWide(name), Utf8ToWide(value));
}

// Uses lstat, so a symbolic link counts as no file. The -1 for a missing or irregular file cannot
// equal an announced picture size, which PrepareAdvert requires to be above 0.
std::int64_t FileSize(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace

std::string UpdateDescriptionAddress() { return ReadSetting("Update Description URL"); }

UpdateCheck::UpdateCheck(UpdateCheckView& view, UpdateCheckSetup setup)
    : view_(view), setup_(std::move(setup)) {}

// The folder is prepared on first use and then kept in setup_. If preparing it fails, the field
// stays empty and the next call tries again.
const std::string& UpdateCheck::Folder() {
  if (setup_.folder.empty()) setup_.folder = PrepareUpdateFolder();
  return setup_.folder;
}

bool UpdateCheck::StartFetch(Stage stage, const std::string& address, std::int64_t maxBytes,
                             const DownloadLimits& limits) {
  // Whatever was running is dropped before the address is checked, so a refused address also ends
  // the previous download. The buffer is emptied here too, so a caller that still needs the
  // received bytes must move them out first.
  DeleteAll();
  received_.clear();
  stage_ = stage;
  if (!IsHttpsAddress(address)) return false;
  HttpDownloadParam param;
  param.url = address;
  param.maxBytes = maxBytes;
  param.caFile = setup_.caFile;
  param.limits = limits;
  AddDownload(std::move(param));
  return true;
}

bool UpdateCheck::StartDownload(const std::string& address) {
  // Kept because the signature's address is built from it once the description has arrived.
  descriptionAddress_ = address;
  if (StartFetch(Stage::kDescription, address, kMaxDescriptionBytes,
                 SmallFileLimits(setup_.deadline))) {
    return true;
  }
  view_.ShowFailureView({UpdateFailure::kNotHttps});
  return false;
}

bool UpdateCheck::StartAdvertDownload() {
  // The folder is tested first, so no picture is fetched that could not be saved. On refusal the
  // flag is cleared and OfferRelease shows the dialog without waiting.
  if (Folder().empty() ||
      !StartFetch(Stage::kAdvert, advertUrl_, advertSize_, SizedFileLimits(advertSize_))) {
    advertDownload_ = false;
    return false;
  }
  return true;
}

void UpdateCheck::SkipVersion() {
  WriteSetting(kSkipVersion, offered_.version);
  DeleteAll();
}

void UpdateCheck::RemindLater() {
  DeleteAll();
  WriteSetting(kSkipVersion, kRemindVersion);
}

void UpdateCheck::OnConnected(HttpDownload& task) {
  // With any HTTP status the outcome is left to OnFinished. Status 0 means that no answer came,
  // and the task is ended here.
  if (task.StatusCode() != 0) return;
  // The id is copied first, so that removing the task does not need the reference after the calls
  // into the view.
  const int id = task.Id();
  if (stage_ == Stage::kAdvert) {
    EndAdvertDownload();
  } else {
    view_.ShowFailureView(ProblemOfDownload(task));
  }
  RemoveTask(id);
}

void UpdateCheck::OnFinished(HttpDownload& task) {
  std::string piece;
  // Takes the bytes still held by the task before the stage handlers read received_.
  task.PopReceivedData(piece);
  received_ += piece;
  if (!DownloadSucceeded(task, task.Figures().totalBytes)) {
    // A picture that fails is not reported to the user, but EndAdvertDownload still shows an offer
    // that was waiting for it.
    if (stage_ == Stage::kAdvert) {
      EndAdvertDownload();
    } else {
      view_.ShowFailureView(ProblemOfDownload(task));
    }
    return;
  }
  // Each branch may start the next download, which deletes `task`: it is not used below.
  switch (stage_) {
    case Stage::kDescription: OnDescriptionArrived(); break;
    case Stage::kSignature: OnSignatureArrived(); break;
    case Stage::kAdvert: FinishAdvertDownload(); break;
  }
}

void UpdateCheck::OnDescriptionArrived() {
  // Moved out before StartFetch clears received_, which then collects the signature. Both are
  // needed together in OnSignatureArrived.
  description_ = std::move(received_);
  if (!StartFetch(Stage::kSignature, descriptionAddress_ + kSignatureSuffix, kMaxSignatureBytes,
                  SmallFileLimits(setup_.deadline))) {
    view_.ShowFailureView({UpdateFailure::kNotHttps});
  }
}

void UpdateCheck::OnSignatureArrived() {
  // A description that does not carry the maker's signature is treated as no answer at all.
  if (!VerifyEd25519(description_, received_, setup_.publicKey)) {
    view_.ShowFailureView({UpdateFailure::kSignature});
    return;
  }
  UpdateDescription description;
  if (!ParseUpdateDescription(description_, description)) {
    view_.ShowFailureView({UpdateFailure::kUnreadable});
    return;
  }
  HandleDescription(description);
}

void UpdateCheck::HandleDescription(const UpdateDescription& description) {
  // Must come first: it sets advertDownload_, which both the offer and the latest-version path
  // read.
  PrepareAdvert(description);
  if (IsNewerVersion(setup_.ownVersion, description.version)) {
    OfferRelease(description);
    return;
  }
  if (advertDownload_) StartAdvertDownload();
  view_.ShowLatestView();
}

void UpdateCheck::OfferRelease(const UpdateDescription& description) {
  offered_ = description;
  // The view is filled even when the dialog is hidden, so a later ShowCentred has the release to
  // show.
  view_.ShowNewReleaseView(description.product + " V" + description.version,
                           JoinLines(description.newLines));
  if (view_.IsShown()) return;
  const std::string skipped = ReadSetting(kSkipVersion);
  // Holds for the skipped version and older ones: with 5.2 skipped, an offer of 5.2 stays silent
  // while 5.3 is shown. The picture is still fetched.
  if (!skipped.empty() && CompareVersions(description.version, skipped) <= 0) {
    if (advertDownload_) StartAdvertDownload();
    return;
  }
  // The dialog waits for the picture, and EndAdvertDownload shows it whether the picture arrived
  // or not. If the download cannot start, it is shown at once below.
  if (advertDownload_ && StartAdvertDownload()) {
    showAfterAdvert_ = true;
    return;
  }
  view_.ShowCentred();
}

std::string UpdateCheck::AdvertPath() {
  return Folder().empty() ? std::string() : Folder() + "/" + kAdvertFileName;
}

void UpdateCheck::PrepareAdvert(const UpdateDescription& description) {
  const bool announced = !description.pictureUrl.empty() && !description.pictureLink.empty() &&
                         description.pictureSize > 0;
  // The picture is handled once per UpdateCheck object. The first description uses up that chance
  // even when it announces no picture.
  if (!advertStillToHandle_) return;
  advertStillToHandle_ = false;
  if (!announced) return;
  advertUrl_ = description.pictureUrl;
  advertLink_ = description.pictureLink;
  advertFileName_ = LastPathSegment(description.pictureUrl);
  advertSize_ = description.pictureSize;
  const std::string stored = ReadSetting("Advertise Image");
  const std::string show = ReadSetting("Show Advertise");
  const bool wanted = show.empty() || show == "Show";
  advertDownload_ = true;
  // The "Show Advertise" choice applies to the picture it was made for. A picture with another
  // file name is downloaded even if the last one was hidden.
  if (stored != advertFileName_) return;
  if (!wanted) {
    advertDownload_ = false;
    return;
  }
  const std::string path = AdvertPath();
  // The cached file is reused when its size matches the announced one. Otherwise advertDownload_
  // stays true and the picture is fetched again.
  if (!path.empty() && FileSize(path) == advertSize_) {
    advertDownload_ = false;
    view_.ShowAdvert(path, advertLink_);
  }
}

void UpdateCheck::FinishAdvertDownload() {
  const std::string path = AdvertPath();
  // The download limit stops a body that is too long; this comparison also rejects one that is too
  // short.
  const bool complete = static_cast<std::int64_t>(received_.size()) == advertSize_;
  if (complete && !path.empty() &&
      WriteFileAtomically(path, received_, kPrivateFileMode, FileModeRule::kExact)) {
    // Written after the file is in place, so a failed save leaves the stored name as it was and
    // the picture is tried again in a later run.
    WriteSetting("Advertise Image", advertFileName_);
    WriteSetting("Advertise URL", advertLink_);
    WriteSetting("Show Advertise", "Show");
    view_.ShowAdvert(path, advertLink_);
  }
  EndAdvertDownload();
}

void UpdateCheck::EndAdvertDownload() {
  advertDownload_ = false;
  received_.clear();
  if (showAfterAdvert_) {
    // Cleared before the view is called, so one waiting offer shows the dialog once.
    showAfterAdvert_ = false;
    view_.ShowCentred();
  }
}
