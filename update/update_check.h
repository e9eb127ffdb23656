#pragma once
// The update check without its window: downloads the update description and its detached
// signature, checks the signature against the update key, applies the version rule and the
// skipped version, and decides whether the advertising picture is shown from the cache,
// downloaded or left alone. What the user sees goes through UpdateCheckView; the dialog in
// app/ implements it. A check is silent when the view is hidden as the description arrives.
#include <chrono>
#include <string>

#include "update/download_limits.h"
#include "update/download_manager.h"
#include "update/update_description.h"
#include "update/update_failure.h"
#include "update/update_signature.h"
#include "update/version_rule.h"

class UpdateCheckView {
 public:
  virtual ~UpdateCheckView() = default;
  virtual void ShowCheckingView() = 0;
  // `problem` says which check failed.
  virtual void ShowFailureView(const UpdateProblem& problem) = 0;
  virtual void ShowLatestView() = 0;
  // `whatsNew` holds the lines joined by "\n".
  virtual void ShowNewReleaseView(const std::string& title, const std::string& whatsNew) = 0;
  // True while the dialog is on screen (a check on request).
  virtual bool IsShown() const = 0;
  // Centres the dialog over the main window and shows it.
  virtual void ShowCentred() = 0;
  // The advert picture is saved at `path` (a name of ours); `link` is http or https or empty.
  virtual void ShowAdvert(const std::string& path, const std::string& link) = 0;
};

struct UpdateCheckSetup {
  std::string publicKey = BuiltInUpdateKey();  // raw Ed25519 key the description is signed by
  std::string ownVersion = ProgramVersion();
  std::string caFile;  // trusted certificates in place of the system's; empty for the system's
  std::string folder;  // private download folder; empty for PrepareUpdateFolder()
  // The deadline of the description and of its signature (tests set a short one); the advert's
  // grows with its announced size.
  std::chrono::milliseconds deadline = kDescriptionDeadline;
};

// The address of the update description: the setting "Update Description URL". Empty (the
// default) means no check is made at start.
std::string UpdateDescriptionAddress();

// The largest update description and signature accepted.
inline constexpr std::int64_t kMaxDescriptionBytes = 256 * 1024;
inline constexpr std::int64_t kMaxSignatureBytes = 1024;
// The signature is fetched from the description's address with this appended.
inline constexpr char kSignatureSuffix[] = ".sig";
// The advert picture's file name in the private folder.
inline constexpr char kAdvertFileName[] = "advert-picture";

class UpdateCheck final : public DownloadManager {
 public:
  UpdateCheck(UpdateCheckView& view, UpdateCheckSetup setup);

  // Starts downloading the description from `address` (https only); false when refused, which
  // shows the failure view (not https).
  bool StartDownload(const std::string& address);
  // The buttons of the new-release view.
  void SkipVersion();
  void RemindLater();

  // The last description that offered a newer release (installer address and digest).
  const UpdateDescription& Offered() const { return offered_; }
  const std::string& Folder();

 private:
  enum class Stage { kDescription, kSignature, kAdvert };

  void OnConnected(HttpDownload& task) override;
  void OnFinished(HttpDownload& task) override;
  bool StartFetch(Stage stage, const std::string& address, std::int64_t maxBytes,
                  const DownloadLimits& limits);
  bool StartAdvertDownload();
  void OnDescriptionArrived();
  void OnSignatureArrived();
  void HandleDescription(const UpdateDescription& description);
  void OfferRelease(const UpdateDescription& description);
  void PrepareAdvert(const UpdateDescription& description);
  void FinishAdvertDownload();
  void EndAdvertDownload();
  std::string AdvertPath();

  UpdateCheckView& view_;
  UpdateCheckSetup setup_;
  Stage stage_ = Stage::kDescription;
  std::string descriptionAddress_;
  std::string received_;
  std::string description_;
  UpdateDescription offered_;

  bool advertStillToHandle_ = true;
  bool advertDownload_ = false;
  bool showAfterAdvert_ = false;
  std::string advertUrl_;
  std::string advertFileName_;
  std::string advertLink_;
  std::int64_t advertSize_ = 0;
};
