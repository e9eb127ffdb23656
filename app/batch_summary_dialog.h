#pragma once
// The one window a batch ends with: how many files were converted, every row with its status as
// the list shows it and the sentence behind a failure, a skip or a loss, the files in which no
// text was found with the advice for them, and a button that opens the output folder.
#include <QDialog>

#include "app/core/batch_control.h"

class QTextBrowser;
class UiServices;

class BatchSummaryDialog final : public QDialog {
  Q_OBJECT
 public:
  BatchSummaryDialog(const BatchSummary& summary, UiServices& ui, QWidget* parent = nullptr);

  // The rows as plain text (one line per row and one per sentence), as a reader sees them.
  QString RowsText() const;

  // Object names of the parts tests and screenshots look for.
  static constexpr const char* kRowsName = "summaryRows";
  static constexpr const char* kHeadlineName = "summaryHeadline";
  static constexpr const char* kOpenFolderName = "summaryOpenFolder";

 private:
  void AddNoTextNotice(const BatchSummary& summary, UiServices& ui);

  QTextBrowser* rows_ = nullptr;
};

// The rows of a summary as the HTML table the dialog shows.
QString SummaryRowsHtml(const BatchSummary& summary);
