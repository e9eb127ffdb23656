/*
 * Runs table detection or analysis page by page on a worker thread and brings the results into the
 * page edits on the main thread. Both start methods hand a per-page job to StartLoop, whose loop
 * reports back through queued calls to OnProgress, which collects finished pages before it updates
 * the text. A report of page 0 ends the run and closes the dialog, after a cancel as well. A
 * dialog runs one loop in its life: loop_ is not reset, so a second start is refused.
 */
#include "app/detect_tables_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/core/page_edits.h"
#include "model/page_area.h"
#include "preview/preview_session.h"
#include "preview/table_detection.h"

CDlgDetectTable::CDlgDetectTable(PageEdits& edits, PreviewSession& session,
                                 std::function<QString(int)> text, QWidget* parent)
    : QDialog(parent), edits_(edits), session_(session), text_(std::move(text)) {
  setObjectName(QStringLiteral("284"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  progress_ = new QLabel(this);
  progress_->setObjectName(QStringLiteral("1155"));
  progress_->setMinimumWidth(260);
  cancel_ = new QPushButton(text_(408), this);
  cancel_->setObjectName(QStringLiteral("1156"));
  layout->addWidget(progress_);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, &CDlgDetectTable::Cancel);
  // Comes last because it writes to progress_; with no loop yet it only sets the text for page 1.
  OnProgress(1);
}

CDlgDetectTable::~CDlgDetectTable() {
  if (!loop_) return;
  // Closed before the end: the page in progress finishes, and what is done is kept.
  loop_->RequestStop();
  loop_->Join();
  SwapInFinishedPages();
}

bool CDlgDetectTable::Start() {
  return StartLoop([](CDocProcessor& engine, int page) { return DetectPageTables(engine, page); });
}

bool CDlgDetectTable::StartAnalysis(const TableGridOptions& grids) {
  // Tested here as well as in StartLoop, so that a refused second call leaves the running loop's
  // text alone.
  if (loop_ || !edits_.Readable() || edits_.PageCount() < 1) return false;
  // The copies are made here, on the main thread; the thread owns them page by page.
  auto copies = std::make_shared<std::vector<PageAreas>>(edits_.PageCount() + 1);
  // Pages count from 1, so slot 0 stays empty: 3 pages take 4 slots.
  for (int page = 1; page <= edits_.PageCount(); ++page) {
    for (const std::unique_ptr<CPageArea>& area : edits_.Areas(page)) {
      if (area && area->kind == kAreaTable) (*copies)[page].push_back(area->CopyForPage(page));
    }
  }
  analysing_ = true;
  OnProgress(1);
  // The copies are held by shared_ptr because a std::function must be copyable, which a vector of
  // unique_ptr is not.
  return StartLoop([copies, grids](CDocProcessor& engine, int page) {
    return AnalyzePageTables(engine, page, std::move((*copies)[page]), grids);
  });
}

bool CDlgDetectTable::StartLoop(
    std::function<std::optional<PageAreas>(CDocProcessor&, int page)> work) {
  if (loop_ || !edits_.Readable() || edits_.PageCount() < 1) return false;
  CDocProcessor* engine = session_.DetectEngine();
  if (!engine) return false;
  loop_ = std::make_unique<DetectionLoop>(
      edits_.PageCount(),
      [engine, work = std::move(work)](int page) { return work(*engine, page); },
      [this](int page) {
        // Runs on the detection thread: the dialog handles it on the main thread.
        QMetaObject::invokeMethod(
            this, [this, page] { OnProgress(page); }, Qt::QueuedConnection);
      });
  loop_->Start();
  return true;
}

void CDlgDetectTable::Cancel() {
  progress_->setText(text_(446));
  if (loop_) loop_->RequestStop();
}

int CDlgDetectTable::PagesFinished() const { return loop_ ? loop_->PagesDone() : 0; }

QString CDlgDetectTable::ProgressText() const { return progress_->text(); }

void CDlgDetectTable::SwapInFinishedPages() {
  if (!loop_) return;
  for (DetectedPage& result : loop_->TakeFinished()) {
    // An empty list is still a result: it replaces the page's table areas.
    if (!result.tables) continue;
    edits_.ReplaceTableAreas(result.page, std::move(*result.tables));
    ++swappedIn_;
  }
}

void CDlgDetectTable::OnProgress(int page) {
  SwapInFinishedPages();
  if (page == 0) {
    if (done_) return;
    done_ = true;
    loop_->Join();
    // Takes the pages that finished between the swap above and the end of the thread.
    SwapInFinishedPages();
    accept();
    return;
  }
  if (loop_ && loop_->StopRequested()) return;  // keeps "Canceling..."
  QString line = text_(analysing_ ? 445 : 444);
  line.replace(QStringLiteral("xxx"), QString::number(edits_.PageCount()));
  line.replace(QStringLiteral("***"), QString::number(page));
  progress_->setText(line);
}
