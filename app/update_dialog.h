#pragma once
// The online-update dialog (189): made once by the main window, hidden, and shown for a check
// on request or when a silent check at start finds a release that was not skipped. It shows the
// checking, failure, latest and new-release views, offers Update, Skip this version and Remind
// me later, and holds the installer panel (198) that takes over after Update.
#include <QDialog>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "update/installer_fetch.h"
#include "update/update_check.h"

class InstallerPanel;
class QPlainTextEdit;
class UiServices;

struct UpdateDialogSetup {
  UpdateCheckSetup check;
  InstallerSetup installer;
  // Receives the saved advert picture and its link.
  std::function<void(const QString& path, const QString& link)> showAdvert;
};

class UpdateDialog final : public QDialog, private UpdateCheckView {
  Q_OBJECT
 public:
  static constexpr int kWidth = 474;
  static constexpr int kHeight = 281;

  UpdateDialog(UiServices& ui, UpdateDialogSetup setup, QWidget* parent);
  ~UpdateDialog() override;

  void ShowCheckingView() override;
  // No description address is set (the default): there is nothing to check.
  void ShowNoAddressView();
  // Starts a check of the description at `address`; false when refused (failure view).
  bool StartDownload(const QString& address);
  // Centres the dialog over its parent and shows it.
  void ShowCentred() override;
  // The sentence the window shows for a failed check, in the interface language.
  static QString FailureSentence(const UpdateProblem& problem);

  // The buttons.
  void OnUpdate();
  void OnSkipVersion();
  void OnRemindLater();

  InstallerPanel* Panel() const { return panel_; }
  bool IsChecking() const { return check_->HasTasks(); }

 protected:
  // Esc and the Close button: a new release counts as "Remind me later"; while the installer
  // downloads, its own Cancel decides.
  void reject() override;

 private:
  void ShowFailureView(const UpdateProblem& problem) override;
  void ShowLatestView() override;
  void ShowNewReleaseView(const std::string& title, const std::string& whatsNew) override;
  bool IsShown() const override { return isVisible(); }
  void ShowAdvert(const std::string& path, const std::string& link) override;

  void BuildControls();
  // Shows exactly the listed controls of the views (the side picture always stays).
  void ShowOnly(std::initializer_list<int> ids);
  void SetLine(int id, const QString& text);
  void Poll();

  UiServices& ui_;
  std::function<void(const QString&, const QString&)> showAdvert_;
  std::unique_ptr<UpdateCheck> check_;
  QTimer pollTimer_;
  std::map<int, QWidget*> controls_;
  QPlainTextEdit* whatsNew_ = nullptr;
  InstallerPanel* panel_ = nullptr;
};
