/*
 * Builds the window for the end of a batch from a BatchSummary that it reads only while it is
 * being constructed. The constructor stacks a headline, the table of rows, an optional notice
 * about files without text, and the buttons, in that order. SummaryRowsHtml turns the rows into
 * HTML with names and texts escaped, and the text browser that shows it also serves RowsText.
 */
#include "app/batch_summary_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialog_parts.h"
#include "app/string_table.h"
#include "app/ui_services.h"
#include "app/web_pages.h"

namespace {

// The summary's width, and the rows' height before the list scrolls (in pixels).
constexpr int kSummaryWidth = 560;
constexpr int kRowsMinHeight = 120;
constexpr int kRowsMaxHeight = 320;

// A path without "/" is returned whole: both "/home/a.pdf" and "a.pdf" give "a.pdf".
QString FileName(const WString& path) {
  const WString::size_type slash = path.find_last_of(u'/');
  return QString::fromStdU16String(slash == WString::npos ? path : path.substr(slash + 1));
}

// The colour of a row's status: red for rows that were not converted, amber for converted rows
// that lost something, grey for cancelled rows, green for the rest that were converted.
const char* StatusColour(const BatchNote& row) {
  if (row.status == kStatusFailed || row.status == kStatusSkipped) return "#c62828";
  if (row.status == kStatusCancelled) return "#616161";
  // Tested before the done status, because a converted file with losses is also kStatusDone and
  // would otherwise come out green.
  if (row.kind == RowNoteKind::kWarning) return "#b26a00";
  if (row.status == kStatusDone) return "#2e7d32";
  return "#414141";
}

// The total counts each row of the list, skipped and failed ones too: three done rows out of five
// give 3 and 5.
QString Headline(const BatchSummary& summary) {
  QString text = Tr("summary.counts")
                     .arg(summary.CountWithStatus(kStatusDone))
                     .arg(static_cast<int>(summary.rows.size()));
  if (summary.cancelled) text += u' ' + Tr("summary.cancelled");
  return text;
}

}  // namespace

QString SummaryRowsHtml(const BatchSummary& summary) {
  QString html = QStringLiteral("<table width='100%' cellspacing='0' cellpadding='3'>");
  for (const BatchNote& row : summary.rows) {
    // The three strings go in through one arg() call, which replaces their marks in a single pass.
    // With chained calls, a file name containing "%4" would be taken for a mark.
    html +=
        QStringLiteral(
            "<tr><td valign='top' align='right'>%1.</td>"
            "<td valign='top'><b>%2</b></td>"
            "<td valign='top'><span style='color:%3'>%4</span>")
            .arg(row.row)
            .arg(FileName(row.sourcePath).toHtmlEscaped(), QString::fromLatin1(StatusColour(row)),
                 QString::fromStdU16String(row.statusText).toHtmlEscaped());
    // The status cell is still open here, so the sentence lands under the status in the same cell;
    // the closing tags follow in either case.
    if (!row.sentence.empty()) {
      html += QStringLiteral("<br><span style='color:#414141'>%1</span>")
                  .arg(QString::fromStdU16String(row.sentence).toHtmlEscaped());
    }
    html += QStringLiteral("</td></tr>");
  }
  return html + QStringLiteral("</table>");
}

BatchSummaryDialog::BatchSummaryDialog(const BatchSummary& summary, UiServices& ui, QWidget* parent)
    : QDialog(parent) {
  setObjectName(IdName(249));
  setWindowTitle(Tr("finished.title"));
  WhiteBackground(this);
  auto* layout = new QVBoxLayout(this);
  auto* headline =
      new QLabel(QStringLiteral("<b>%1</b>").arg(Headline(summary).toHtmlEscaped()), this);
  headline->setObjectName(QLatin1String(kHeadlineName));
  layout->addWidget(headline);

  rows_ = new QTextBrowser(this);
  rows_->setObjectName(QLatin1String(kRowsName));
  rows_->setOpenLinks(false);
  rows_->setHtml(SummaryRowsHtml(summary));
  rows_->setFixedWidth(kSummaryWidth);
  // The height depends on where lines wrap, so the text width has to be set before size() is read.
  // With a frame of 1 pixel the text gets 560 - 2 - 4 = 554 pixels.
  rows_->document()->setTextWidth(kSummaryWidth - 2 * rows_->frameWidth() - 4);
  const int wanted = static_cast<int>(rows_->document()->size().height()) + 8;
  // A wanted height of 60 becomes 120, and one of 500 becomes 320, with the browser scrolling the
  // rest.
  rows_->setFixedHeight(std::clamp(wanted, kRowsMinHeight, kRowsMaxHeight));
  layout->addWidget(rows_);

  if (!summary.noTextFiles.empty()) AddNoTextNotice(summary, ui);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* openFolder = new QPushButton(Tr("summary.openfolder"), this);
  openFolder->setObjectName(QLatin1String(kOpenFolderName));
  const QString folder = QString::fromStdU16String(summary.outputFolder);
  openFolder->setEnabled(!folder.isEmpty());
  // The folder is captured by value, since the summary may be gone by the time of the click. The
  // services are captured by reference and must outlive the dialog.
  connect(openFolder, &QPushButton::clicked, this, [this, &ui, folder] {
    ui.OpenPath(folder);
    accept();
  });
  auto* ok = Named(new QPushButton(Tr(407), this), 1075);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(openFolder);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
}

// Appends to the end of the dialog's layout, so the place of the call in the constructor is what
// puts the notice between the rows and the buttons.
void BatchSummaryDialog::AddNoTextNotice(const BatchSummary& summary, UiServices& ui) {
  // The cast holds because the constructor has already installed a QVBoxLayout; calling this
  // earlier would give a null layout.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->addWidget(
      new QLabel(QStringLiteral("<b>%1</b>").arg(Tr("finished.notice").toHtmlEscaped()), this));
  layout->addWidget(Wrapped(Tr("finished.text"), this, kSummaryWidth));
  QString names;
  for (const WString& path : summary.noTextFiles) names += FileName(path) + u'\n';
  // Each name was added with a line break after it; trimming drops the last one, which would show
  // as an empty line.
  auto* list = Named(new QLabel(names.trimmed(), this), 1124);
  list->setStyleSheet(QStringLiteral("color: #414141;"));
  layout->addWidget(list);
  layout->addWidget(Named(Wrapped(Tr("finished.1182"), this, kSummaryWidth), 1182));
  layout->addWidget(Named(Wrapped(Tr("finished.1120"), this, kSummaryWidth), 1120));
  auto* links = new QHBoxLayout;
  auto* more = Named(new QPushButton(Tr(441), this), 1143);
  auto* upgrade = Named(new QPushButton(Tr("finished.1142"), this), 1142);
  connect(more, &QPushButton::clicked, this, [this, &ui] {
    ui.OpenUrl(WebPageUrl(WebPage::kProduct));
    accept();
  });
  connect(upgrade, &QPushButton::clicked, this, [this, &ui] {
    ui.OpenUrl(WebPageUrl(WebPage::kPurchase));
    accept();
  });
  links->addWidget(more);
  links->addWidget(upgrade);
  links->addStretch();
  layout->addLayout(links);
}

QString BatchSummaryDialog::RowsText() const { return rows_->toPlainText(); }
