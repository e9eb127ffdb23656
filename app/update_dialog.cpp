/*
 * Runs the online-update dialog as the view of an UpdateCheck, which does the checking and reports
 * back through the UpdateCheckView overrides. StartDownload hands over an address and starts a
 * timer, and each tick polls the check until it has no tasks left. A view method fills its labels
 * through SetLine, then calls ShowOnly, which switches the shared controls in controls_ on or off.
 * The Update button hides those controls and passes the offered release to the installer panel.
 */
#include "app/update_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/artwork_update.h"
#include "app/installer_panel.h"
#include "app/string_table.h"
#include "app/update_controls.h"
#include "controls/hover_button.h"

namespace {

// The dialog hands out its downloads' events this often.
constexpr int kPollIntervalMs = 200;
// The installer panel sits right of the side picture, this far from the left edge.
constexpr int kPanelLeft = 150;
constexpr int kPanelHeight = 280;

// The controls of the views, by number, and where they sit.
constexpr int kHeading = 1077;
constexpr int kTitle = 1078;
constexpr int kWhatsNewLabel = 1079;
constexpr int kWhatsNew = 1085;
constexpr int kLine1 = 1080;
constexpr int kLine2 = 1081;
constexpr int kLine3 = 1082;
constexpr int kUpdate = 1084;
constexpr int kSkip = 1170;
constexpr int kRemind = 1004;
constexpr int kClose = 2;
constexpr int kNoAddress = 1087;
constexpr int kSidePicture = 1086;
constexpr int kButtonTop = 250;
constexpr int kButtonHeight = 23;
constexpr int kUpdateLeft = 158;
constexpr int kRemindRight = 464;

}  // namespace

UpdateDialog::UpdateDialog(UiServices& ui, UpdateDialogSetup setup, QWidget* parent)
    : QDialog(parent), ui_(ui), showAdvert_(std::move(setup.showAdvert)) {
  setObjectName(QStringLiteral("189"));
  setWindowTitle(Tr(492));
  setFixedSize(kWidth, kHeight);
  StyleUpdateSurface(this);
  // The cast is made here because UpdateCheckView is a private base: inside make_unique the
  // conversion from UpdateDialog would not be accessible.
  check_ =
      std::make_unique<UpdateCheck>(static_cast<UpdateCheckView&>(*this), std::move(setup.check));
  BuildControls();
  panel_ = new InstallerPanel(ui_, std::move(setup.installer), this);
  panel_->setGeometry(kPanelLeft, 0, kWidth - kPanelLeft, kPanelHeight);
  panel_->hide();
  pollTimer_.setInterval(kPollIntervalMs);
  connect(&pollTimer_, &QTimer::timeout, this, &UpdateDialog::Poll);
  // Comes last because it needs the labels in controls_ as well as panel_; called earlier, SetLine
  // would throw and panel_ would still be null.
  ShowCheckingView();
}

UpdateDialog::~UpdateDialog() = default;

void UpdateDialog::BuildControls() {
  // Left out of controls_, so ShowOnly does not touch it.
  auto* side = MakeUpdateLabel(this, kSidePicture, QRect(0, 0, 144, 273));
  side->setPixmap(DrawUpdateSidePicture(144, 273));
  controls_[kHeading] = MakeUpdateLabel(this, kHeading, QRect(159, 11, 305, 16), Tr(493));
  controls_[kTitle] = MakeUpdateLabel(this, kTitle, QRect(173, 28, 284, 16));
  controls_[kWhatsNewLabel] =
      MakeUpdateLabel(this, kWhatsNewLabel, QRect(159, 59, 305, 16), Tr(494));
  whatsNew_ = new QPlainTextEdit(this);
  whatsNew_->setObjectName(QStringLiteral("1085"));
  whatsNew_->setGeometry(159, 78, 305, 163);
  whatsNew_->setReadOnly(true);
  whatsNew_->setFrameShape(QFrame::NoFrame);
  controls_[kWhatsNew] = whatsNew_;
  controls_[kLine1] = MakeUpdateLabel(this, kLine1, QRect(182, 114, 284, 16));
  controls_[kLine2] = MakeUpdateLabel(this, kLine2, QRect(182, 130, 284, 16));
  controls_[kLine3] = MakeUpdateLabel(this, kLine3, QRect(182, 145, 284, 16));
  // A sentence of its own, wrapped in the width beside the picture in every language.
  auto* noAddress = MakeUpdateLabel(this, kNoAddress, QRect(159, 100, 305, 80));
  noAddress->setWordWrap(true);
  noAddress->setAlignment(Qt::AlignCenter);
  controls_[kNoAddress] = noAddress;
  // The buttons start with empty rectangles because their places depend on the caption widths,
  // which differ by language and are measured below.
  QAbstractButton* update = MakeUpdateButton(this, kUpdate, QRect(), Tr(500));
  QAbstractButton* remind = MakeUpdateButton(this, kRemind, QRect(), Tr(502));
  QAbstractButton* skip = MakeUpdateButton(this, kSkip, QRect(), Tr(501));
  // Update keeps its left edge, Remind me later its right edge, and Skip this version is
  // centred in the gap between them.
  const int updateWidth = UpdateButtonWidth(update);
  const int remindWidth = UpdateButtonWidth(remind);
  const int skipWidth = UpdateButtonWidth(skip);
  update->setGeometry(kUpdateLeft, kButtonTop, updateWidth, kButtonHeight);
  remind->setGeometry(kRemindRight - remindWidth, kButtonTop, remindWidth, kButtonHeight);
  const int gapLeft = kUpdateLeft + updateWidth;
  const int gapRight = kRemindRight - remindWidth;
  // With widths of 80 for Update, 120 for Remind me later and 90 for Skip, the gap runs from 238
  // to 344, so Skip starts at 238 + (106 - 90) / 2 = 246.
  skip->setGeometry(gapLeft + (gapRight - gapLeft - skipWidth) / 2, kButtonTop, skipWidth,
                    kButtonHeight);
  // Every view but the new release (which has Remind me later) can be closed.
  QAbstractButton* close = MakeUpdateButton(this, kClose, QRect(), Tr("update.close"));
  const int closeWidth = UpdateButtonWidth(close);
  // Shares its right edge with Remind me later, so no view may list both in ShowOnly.
  close->setGeometry(kRemindRight - closeWidth, kButtonTop, closeWidth, kButtonHeight);
  controls_[kClose] = close;
  connect(close, &QAbstractButton::clicked, this, &UpdateDialog::reject);
  controls_[kUpdate] = update;
  controls_[kRemind] = remind;
  controls_[kSkip] = skip;
  connect(update, &QAbstractButton::clicked, this, &UpdateDialog::OnUpdate);
  connect(skip, &QAbstractButton::clicked, this, &UpdateDialog::OnSkipVersion);
  connect(remind, &QAbstractButton::clicked, this, &UpdateDialog::OnRemindLater);
}

// Works on each entry of controls_, so a control added there stays hidden in every view that does
// not list it; an empty list hides them all.
void UpdateDialog::ShowOnly(std::initializer_list<int> ids) {
  for (const auto& [id, control] : controls_) {
    control->setVisible(std::find(ids.begin(), ids.end(), id) != ids.end());
  }
}

// The id must belong to a label: the cast is unchecked, so a button's id or kWhatsNew would be
// undefined behaviour. An id that is not in controls_ makes at() throw.
void UpdateDialog::SetLine(int id, const QString& text) {
  static_cast<QLabel*>(controls_.at(id))->setText(text);
}

// Also hides the installer panel, which would otherwise stay over the views and make reject() do
// nothing.
void UpdateDialog::ShowCheckingView() {
  SetLine(kLine2, Tr(499));
  ShowOnly({kLine2, kClose});
  panel_->hide();
}

void UpdateDialog::ShowNoAddressView() {
  SetLine(kNoAddress, Tr("update.noAddress"));
  ShowOnly({kNoAddress, kClose});
  panel_->hide();
}

void UpdateDialog::ShowFailureView(const UpdateProblem& problem) {
  // A server out of reach is what the three lines say; every other check names itself in a
  // sentence of its own.
  if (problem.failure == UpdateFailure::kNetwork) {
    SetLine(kLine1, Tr(495));
    SetLine(kLine2, Tr(496));
    SetLine(kLine3, Tr(497));
    ShowOnly({kLine1, kLine2, kLine3, kClose});
    return;
  }
  SetLine(kNoAddress, FailureSentence(problem));
  ShowOnly({kNoAddress, kClose});
}

// Static, so a caller needs no dialog to get the sentence. ShowFailureView deals with kNetwork
// itself and does not pass it here; for other callers that case leaves the switch and gets two of
// the three network texts joined by a space.
QString UpdateDialog::FailureSentence(const UpdateProblem& problem) {
  switch (problem.failure) {
    case UpdateFailure::kNotHttps: return Tr("update.fail.https");
    case UpdateFailure::kCertificate: return Tr("update.fail.certificate");
    case UpdateFailure::kHttpStatus: return Tr("update.fail.status").arg(problem.httpStatus);
    case UpdateFailure::kTooLarge: return Tr("update.fail.size");
    case UpdateFailure::kTimedOut: return Tr("update.fail.time");
    case UpdateFailure::kSignature: return Tr("update.fail.signature");
    case UpdateFailure::kUnreadable: return Tr("update.fail.unreadable");
    case UpdateFailure::kNetwork: break;
  }
  return Tr(495) + QLatin1Char(' ') + Tr(496);
}

void UpdateDialog::ShowLatestView() {
  SetLine(kLine2, Tr(498));
  ShowOnly({kLine2, kClose});
}

void UpdateDialog::ShowNewReleaseView(const std::string& title, const std::string& whatsNew) {
  SetLine(kTitle, QString::fromStdString(title));
  // Set as plain text, so any markup in the notes appears literally.
  whatsNew_->setPlainText(QString::fromStdString(whatsNew));
  ShowOnly({kHeading, kTitle, kWhatsNewLabel, kWhatsNew, kUpdate, kSkip, kRemind});
}

// An owner of 1000 by 700 at (100, 50) puts the dialog at x = 100 + (1000 - 474) / 2 = 363 and y =
// 50 + (700 - 281) / 2 = 259, the half pixel being dropped. Without a parent the position is left
// as it is.
void UpdateDialog::ShowCentred() {
  if (QWidget* owner = parentWidget()) {
    move(owner->geometry().topLeft() +
         QPoint((owner->width() - width()) / 2, (owner->height() - height()) / 2));
  }
  show();
}

void UpdateDialog::ShowAdvert(const std::string& path, const std::string& link) {
  // The callback is optional; calling an empty std::function would throw.
  if (showAdvert_) showAdvert_(QString::fromStdString(path), QString::fromStdString(link));
}

bool UpdateDialog::StartDownload(const QString& address) {
  const bool started = check_->StartDownload(address.toStdString());
  // A refused address leaves the timer as it was, since there is nothing new to poll for.
  if (started) pollTimer_.start();
  return started;
}

void UpdateDialog::Poll() {
  check_->Poll();
  // Asked after the poll, so the tick that finishes the last task also stops the timer; the next
  // StartDownload starts it again.
  if (!check_->HasTasks()) pollTimer_.stop();
}

// The controls go first because the panel takes over their area, and the download then reports
// inside the panel. From here until the panel is hidden, reject() is ignored.
void UpdateDialog::OnUpdate() {
  ShowOnly({});
  panel_->show();
  panel_->StartInstallerDownload(check_->Offered());
}

void UpdateDialog::OnSkipVersion() {
  check_->SkipVersion();
  hide();
}

// The window's close box arrives here too, through QDialog's close event. No path calls
// QDialog::reject, so the dialog is merely hidden, without a finished() signal, and can be shown
// again.
void UpdateDialog::reject() {
  if (panel_->isVisible()) return;
  // This button is listed only by the new-release view, so its visibility tells which view is up.
  if (controls_.at(kRemind)->isVisible()) {
    OnRemindLater();
    return;
  }
  hide();
}

// The dialog is hidden first, so IsShown() is already false when RemindLater runs; OnSkipVersion
// does it the other way round.
void UpdateDialog::OnRemindLater() {
  hide();
  check_->RemindLater();
}
