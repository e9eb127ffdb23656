#include "app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include "app/artwork.h"
#include "app/control_ids.h"
#include "app/core/convert_driver.h"
#include "app/file_list.h"
#include "app/list_handover.h"
#include "app/main_window_skin.h"
#include "app/progress_bridge.h"
#include "app/string_table.h"
#include "app/ui_services.h"
#include "foundation/settings.h"
#include "foundation/text.h"

namespace {

// How often the listed files are looked for on the disk: a stat per file, cheap at this pace.
constexpr int kMissingCheckMs = 2000;

}  // namespace

MainWindow::MainWindow(const MainWindowOptions& options, QWidget* parent)
    : QWidget(parent), ui_(*options.ui), options_(options) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setObjectName(IdName(102));
  setWindowIcon(QIcon(DrawAppIcon(64)));
  setAcceptDrops(true);
  setMouseTracking(true);
  resize(kInitialWidth, kInitialHeight);
  setMinimumSize(kInitialWidth, kInitialHeight);
  allPagesText_ = Tr(447);
  partText_ = Tr(448);
  BuildControls();
  ConnectPreviewCommands();
  PlaceControls();
  StartConverter();
  SetUpUpdateCheck();
  SetUpOutputFolder();
  UpdateControlStates();
  applyToAll_->setChecked(true);
  Control(kIdAdd)->setFocus();
  setWindowTitle(QStringLiteral("Brevik"));
  missingCheck_ = new QTimer(this);
  missingCheck_->setInterval(kMissingCheckMs);
  connect(missingCheck_, &QTimer::timeout, this, &MainWindow::MarkMissingFiles);
  missingCheck_->start();
  StartSilentUpdateCheck();
}

MainWindow::~MainWindow() {
  // The controls outlive this part of the window: nothing they signal may reach it any more.
  QApplication::instance()->removeEventFilter(this);
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  // Release a worker that waits for this window, then stop it before anything it uses goes.
  if (bridge_) bridge_->Shutdown();
  batch_.reset();
  converter_.reset();
}

void MainWindow::StartConverter() {
  bridge_ = std::make_unique<ProgressBridge>(this, [this](const ConvertProgress& progress) {
    if (!batch_) return;
    batch_->OnConvertProgress(progress);
    if (progress.kind == kConvertProgress && IsConverting()) {
      ShowConvertFigures(progress.row, progress.fraction);
    }
  });
  std::unique_ptr<JobDriver> driver =
      options_.makeDriver ? options_.makeDriver() : std::make_unique<DocumentDriver>();
  converter_ = std::make_unique<CConverter>(std::move(driver), *bridge_);
  converter_->Start();
  batch_ = std::make_unique<BatchControl>(entries_, *converter_, *this);
}

void MainWindow::RememberOutputFolder() {
  const QString folder = outputFolder_->text().trimmed();
  if (folder.isEmpty()) return;
  WriteSettingString(false, u"OutputDir", folder.toStdU16String());
}

void MainWindow::SetUpOutputFolder() {
  // A folder typed into the box is kept for the next start as one chosen by Browse is.
  connect(outputFolder_, &QLineEdit::editingFinished, this, &MainWindow::RememberOutputFolder);
  const WString stored = ReadSettingString(u"OutputDir");
  if (!stored.empty()) {
    outputFolder_->setText(QString::fromStdU16String(stored));
    return;
  }
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) documents = QDir::homePath() + QStringLiteral("/Documents");
  const QString folder = documents + QStringLiteral("/Tolvane Brevik");
  // A folder that cannot be made is still shown and stored; Convert reports it later.
  QDir().mkpath(folder);
  outputFolder_->setText(folder);
  WriteSettingString(false, u"OutputDir", folder.toStdU16String());
}

QWidget* MainWindow::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  setMask(MainWindowShape(size()));
  PlaceControls();
}

void MainWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintWindowFrame(p, size(), ListGrowth());
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
  // Every press on the window's own surface hands the focus to the list (which also makes a
  // page range being typed get checked).
  fileList_->setFocus();
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (pos.x() >= width() - 15 && pos.y() >= height() - 15) {
      resizing_ = true;
      lastMouse_ = event->globalPosition().toPoint();
      return;
    }
    if (pos.y() < 29) {
      // The title band moves the window; the system does it where it can.
      if (windowHandle() && windowHandle()->startSystemMove()) return;
      moving_ = true;
      lastMouse_ = event->globalPosition().toPoint();
      return;
    }
  }
  QWidget::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const QPoint global = event->globalPosition().toPoint();
  if (resizing_) {
    const QPoint delta = global - lastMouse_;
    lastMouse_ = global;
    resize(std::max(kInitialWidth, width() + delta.x()),
           std::max(kInitialHeight, height() + delta.y()));
    return;
  }
  if (moving_) {
    move(this->pos() + global - lastMouse_);
    lastMouse_ = global;
    return;
  }
  setCursor(pos.x() >= width() - 15 && pos.y() >= height() - 15 ? Qt::SizeFDiagCursor
                                                                : Qt::ArrowCursor);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
  resizing_ = false;
  moving_ = false;
  QWidget::mouseReleaseEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Neither Esc nor Enter closes the window.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    fileList_->setFocus();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainWindow::EndOnRequest() {
  restartPending_ = false;
  QApplication::closeAllWindows();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (IsConverting()) {
    // The worker may be waiting inside this window's handler: cancel, and close once the
    // batch has ended.
    closeAfterBatch_ = true;
    closingAfterBatch_ = true;
    OnCancelConvert();
    event->ignore();
    return;
  }
  if (restartPending_) {
    // The next start opens with the same files.
    const QString list = WriteHandedOverList(entries_, allPagesText_);
    QStringList arguments;
    if (!list.isEmpty()) arguments << QString::fromLatin1(kRestoreListSwitch) << list;
    ui_.Restart(arguments);
  }
  event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && !IsConverting()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) names.append(url.toLocalFile());
  }
  event->acceptProposedAction();
  // Handled after the drop returns, so the source is not kept waiting by message boxes.
  QTimer::singleShot(0, this, [this, names] { ImportDroppedNames(names); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && TurnPreviewPageByKey(watched, event)) return true;
  if (watched == pageRange_ && event->type() == QEvent::FocusOut) {
    OnPageRangeKillFocus();
  }
  // While a typed page range is invalid, presses elsewhere only move the focus to the list,
  // which makes the edit check its text again.
  if (invalidMarker_ && invalidMarker_->isVisible() && !validatingRange_ &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget != pageRange_ && widget->window() == this &&
        !pageRange_->isAncestorOf(widget)) {
      fileList_->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
