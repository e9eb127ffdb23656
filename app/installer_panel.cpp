/*
 * Runs the installer download inside its dialog and turns its state into labels, a progress bar
 * and message boxes. StartInstallerDownload passes the offered release to the InstallerFetch and
 * starts a timer; each tick asks the fetch for progress, and the fetch answers through the
 * InstallerView side of the panel, ShowProgress and ShowFailure. The timer runs until the fetch
 * has no tasks left, a failure is shown or Cancel is clicked.
 */
#include "app/installer_panel.h"

#include <QAbstractButton>
#include <QLabel>

#include "app/string_table.h"
#include "app/ui_services.h"
#include "app/update_controls.h"
#include "controls/bitmap_progress_bar.h"
#include "controls/hover_button.h"

namespace {

// The panel reads the download's progress this often.
constexpr int kProgressIntervalMs = 500;
constexpr int kSecondsPerMinute = 60;

}  // namespace

// The digit 1 in string 487 is the placeholder, so a translation may hold it nowhere else: a text
// such as "1%" becomes "42%" for 42.
QString ProgressText(int percent) {
  return Tr(487).replace(QLatin1Char('1'), QString::number(percent));
}

QString SpeedText(const ProgressFigures& figures) {
  return Tr("update.speed").arg(figures.speedKb);
}

QString RemainingText(const ProgressFigures& figures) {
  if (!figures.remainingSecs) {
    return Tr("update.unknown").arg(figures.receivedKb).arg(figures.totalKb);
  }
  const qint64 seconds = *figures.remainingSecs;
  // The seconds go in first: 125 seconds give 5 seconds and 2 minutes, and with the minutes
  // written first their "2" would itself be replaced by the seconds. Minutes are not carried into
  // hours, so 3725 seconds show as 62 minutes and 5 seconds.
  return Tr(491)
      .replace(QLatin1Char('2'), QString::number(seconds % kSecondsPerMinute))
      .replace(QStringLiteral("xx"), QString::number(seconds / kSecondsPerMinute));
}

InstallerPanel::InstallerPanel(UiServices& ui, InstallerSetup setup, QWidget* parent)
    : QWidget(parent), ui_(ui) {
  setObjectName(QStringLiteral("198"));
  StyleUpdateSurface(this);
  fetch_ = std::make_unique<InstallerFetch>(static_cast<InstallerView&>(*this), std::move(setup));
  MakeUpdateLabel(this, 1187, QRect(10, 11, 294, 16), Tr("update.downloading"));
  progressText_ = MakeUpdateLabel(this, 1093, QRect(35, 39, 270, 16));
  progressBar_ = MakeUpdateProgressBar(this, 1091, QRect(35, 65, 227, 13));
  MakeUpdateLabel(this, 1188, QRect(35, 109, 270, 16), Tr("update.speedLabel"));
  speed_ = MakeUpdateLabel(this, 1092, QRect(59, 135, 246, 16));
  MakeUpdateLabel(this, 1189, QRect(35, 177, 270, 16), Tr("update.timeLabel"));
  remaining_ = MakeUpdateLabel(this, 1094, QRect(59, 205, 246, 16));
  QAbstractButton* cancel = MakeUpdateButton(this, 1095, QRect(230, 242, 75, 23), Tr(408));
  const int width = UpdateButtonWidth(cancel);
  // The right edge stays at 305 whatever the translated caption needs: a width of 75 puts the
  // button at 230, a width of 100 at 205.
  cancel->setGeometry(305 - width, 242, width, 23);
  connect(cancel, &QAbstractButton::clicked, this, &InstallerPanel::OnCancelDownload);
  progressTimer_.setInterval(kProgressIntervalMs);
  connect(&progressTimer_, &QTimer::timeout, this, &InstallerPanel::OnDownloadProgress);
}

InstallerPanel::~InstallerPanel() = default;

bool InstallerPanel::StartInstallerDownload(const UpdateDescription& offered) {
  progressText_->setText(ProgressText(0));
  progressBar_->setValue(0);
  // When the fetch refuses the release the timer is never started, and the caller learns of it
  // only from the result.
  if (!fetch_->Start(offered)) return false;
  progressTimer_.start();
  return true;
}

void InstallerPanel::OnDownloadProgress() {
  fetch_->Progress();
  // Asked after Progress, so a tick that leaves no tasks behind is the last one.
  if (!fetch_->HasTasks()) progressTimer_.stop();
}

void InstallerPanel::OnCancelDownload() {
  // Stopped before the fetch is cancelled, so no later tick asks a cancelled download for
  // progress.
  progressTimer_.stop();
  fetch_->Cancel();
  if (QWidget* dialog = parentWidget()) dialog->hide();
}

void InstallerPanel::ShowProgress(const ProgressFigures& figures) {
  speed_->setText(SpeedText(figures));
  remaining_->setText(RemainingText(figures));
  // Without a percentage the previous text and bar position stay, while speed and time are still
  // refreshed.
  if (figures.percent) {
    progressText_->setText(ProgressText(*figures.percent));
    progressBar_->setValue(*figures.percent);
  }
}

// Stops the ticks first, so none arrives while a message is open. A case that breaks hides the
// panel afterwards; one that returns leaves it visible. statusText is used by two cases only: as
// the whole message for kDownload and as an insert for kNotStarted.
void InstallerPanel::ShowFailure(InstallerFailure failure, const std::string& statusText) {
  progressTimer_.stop();
  switch (failure) {
    case InstallerFailure::kBadAddress:
      ui_.ShowMessage(this, Tr(420), Tr("update.urlError"), false);
      break;
    case InstallerFailure::kBadPackage:
      ui_.ShowMessage(this, Tr(420), Tr("update.badPackage"), false);
      break;
    case InstallerFailure::kTooSlow:
      // The partial file stays, so the next try continues where this one stopped.
      ui_.ShowMessage(this, Tr("update.status"), Tr("update.tooSlow"), false);
      break;
    case InstallerFailure::kCannotConnect:
      // The panel stays with its last texts, as after a lost connection.
      ui_.ShowMessage(this, Tr(420), Tr("update.cannotConnect"), false);
      return;
    case InstallerFailure::kDownload:
      ui_.ShowMessage(this, Tr("update.status"), QString::fromStdString(statusText), false);
      break;
    case InstallerFailure::kNotVerified:
      ui_.ShowMessage(this, Tr("update.status"), Tr("update.notVerified"), false);
      break;
    case InstallerFailure::kNotSaved:
      ui_.ShowMessage(this, Tr("update.status"), Tr("update.notSaved"), false);
      break;
    case InstallerFailure::kNotStarted:
      ui_.ShowMessage(this, Tr("update.status"),
                      Tr("update.notStarted").arg(QString::fromStdString(statusText)), false);
      break;
  }
  hide();
}
