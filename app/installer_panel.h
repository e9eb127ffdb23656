#pragma once
// The installer download panel (198) inside the update dialog: downloads the installer of the
// offered release with its progress, speed and remaining time, and hands the verified file to
// the desktop, after which the program quits. Failures are reported in message boxes and hide
// the panel.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "update/installer_fetch.h"

class QLabel;
class QProgressBar;
class UiServices;

class InstallerPanel final : public QWidget, public InstallerView {
  Q_OBJECT
 public:
  InstallerPanel(UiServices& ui, InstallerSetup setup, QWidget* parent);
  ~InstallerPanel() override;

  // Starts downloading the installer the signed description names; false when its address,
  // digest, size or file name was refused.
  bool StartInstallerDownload(const UpdateDescription& offered);
  // The Cancel button: stops the download and hides the update dialog.
  void OnCancelDownload();
  // Writes what has arrived and shows the figures (every half second while downloading).
  void OnDownloadProgress();

 private:
  void ShowProgress(const ProgressFigures& figures) override;
  void ShowFailure(InstallerFailure failure, const std::string& statusText) override;

  UiServices& ui_;
  std::unique_ptr<InstallerFetch> fetch_;
  QTimer progressTimer_;
  QLabel* progressText_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QLabel* speed_ = nullptr;
  QLabel* remaining_ = nullptr;
};

// The texts of the panel, from the figures (strings 487 and 491 and the speed forms).
QString ProgressText(int percent);
QString SpeedText(const ProgressFigures& figures);
QString RemainingText(const ProgressFigures& figures);
