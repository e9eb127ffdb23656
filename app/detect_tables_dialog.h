#pragma once
// The modal progress dialog of table detection over all pages of one file: "Detecting page ***
// of xxx" and a Cancel button while the detection loop works on its own thread. Each page's new
// table areas are swapped into the file's page edits here, on the main thread, as the page
// finishes; a page that cannot be detected keeps its areas. Cancel lets the current page finish. In
// its analyse mode ("Analyzing page *** of xxx") the new areas are copies of the page's marked
// table areas, made before the thread starts and rebuilt from the page there.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "layout/tables/table_grid_options.h"

class CDocProcessor;
class PageEdits;
class PreviewSession;
struct CPageArea;
class DetectionLoop;
class QLabel;
class QPushButton;

class CDlgDetectTable final : public QDialog {
  Q_OBJECT
 public:
  // The detection runs on `session`'s own document processor and swaps its areas into `edits`,
  // the file's; `text` gives the strings of the interface language by number.
  CDlgDetectTable(PageEdits& edits, PreviewSession& session, std::function<QString(int)> text,
                  QWidget* parent = nullptr);
  ~CDlgDetectTable() override;

  // Starts the detection thread; the dialog closes itself when the loop ends. False when the
  // file does not open (nothing is started).
  bool Start();
  // Starts the analysis of every table area of every page with the builders `grids` chooses; a
  // page without table areas, or whose page cannot be built, keeps its areas. False when the
  // file does not open.
  bool StartAnalysis(const TableGridOptions& grids);
  // As the Cancel button: "Canceling...", and no page after the current one.
  void Cancel();
  bool Done() const { return done_; }
  int PagesSwappedIn() const { return swappedIn_; }
  // Pages the detection thread has finished so far, swapped in or not yet.
  int PagesFinished() const;
  QString ProgressText() const;

 private:
  void OnProgress(int page);
  void SwapInFinishedPages();
  bool StartLoop(std::function<
                 std::optional<std::vector<std::unique_ptr<CPageArea>>>(CDocProcessor&, int page)>
                     work);

  PageEdits& edits_;
  PreviewSession& session_;
  std::function<QString(int)> text_;
  QLabel* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool done_ = false;
  bool analysing_ = false;
  int swappedIn_ = 0;
  // Last: destroyed first, so the thread is joined before anything it notifies goes away.
  std::unique_ptr<DetectionLoop> loop_;
};
