// The main window's side of the update check: the modeless About and update dialogs made at
// start, the silent check when a description address is set, the hand-over to the installer
// (started by the desktop, then the window closes through its usual path, which cancels and
// waits for a running conversion), and the advert picture passed on to the preview, whose
// closing is remembered in the settings.
#include <QUrl>

#include "app/advert_picture.h"
#include "app/main_window.h"
#include "app/notice_dialogs.h"
#include "app/pdf_preview.h"
#include "app/preview_pane.h"
#include "app/ui_services.h"
#include "app/update_dialog.h"
#include "foundation/settings.h"

void MainWindow::SetUpUpdateCheck() {
  aboutDialog_ = new AboutDialog(this);
  aboutDialog_->setModal(false);
  aboutDialog_->hide();
  UpdateDialogSetup setup;
  setup.installer.launch = [this](const std::string& path) {
    return ui_.OpenPath(QString::fromStdString(path));
  };
  setup.installer.quit = [this] { close(); };
  setup.showAdvert = [this](const QString& path, const QString& link) {
    ShowAdvertPicture(path, link);
  };
  if (options_.adjustUpdate) options_.adjustUpdate(setup);
  // A closed advert stays away in later runs while the same picture is announced.
  previewPane_->Preview()->advertClosed = [] {
    WriteSettingString(false, u"Show Advertise", u"Hide");
  };
  updateDialog_ = new UpdateDialog(ui_, std::move(setup), this);
  updateDialog_->hide();
}

void MainWindow::StartSilentUpdateCheck() {
  // Without an address (the default) the silent check does nothing at all.
  const std::string address = UpdateDescriptionAddress();
  if (address.empty()) return;
  updateDialog_->ShowCheckingView();
  updateDialog_->StartDownload(QString::fromStdString(address));
}

void MainWindow::ShowAdvertPicture(const QString& path, const QString& link) {
  const QPixmap picture = LoadAdvertPicture(path);
  if (picture.isNull()) return;
  HandAdvertToPreview(previewPane_->Preview(), picture, AdvertLink(link));
  update();
}
