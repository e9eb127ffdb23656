// Convert and Cancel, the output format, page ranges, option dialogs, the output folder, the
// Help menu and the language switch.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "app/control_ids.h"
#include "app/convert_figures.h"
#include "app/core/format_names.h"
#include "app/core/page_range.h"
#include "app/file_list.h"
#include "app/main_window.h"
#include "app/notice_dialogs.h"
#include "app/option_dialogs.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "app/ui_services.h"
#include "app/update_dialog.h"
#include "app/web_pages.h"
#include "foundation/settings.h"
#include "foundation/text.h"

// --- Batches --------------------------------------------------------------------------------

void MainWindow::OnConvert() {
  // Marks and announces missing files, then hands the output folder to the batch. A call during a
  // running batch is ignored, so the check and the message cannot interrupt it.
  if (IsConverting()) return;
  MarkMissingFiles();
  QStringList missing;
  for (int row = 0; row < fileList_->rowCount(); ++row) {
    if (fileList_->IsRowMissing(row)) missing.append(fileList_->CellText(row, 1));
  }
  // Said before the batch starts: those rows will fail, the others convert.
  if (!missing.isEmpty()) {
    // The message only informs: its answer is not read, and the batch is started afterwards either
    // way.
    ui_.ShowMessage(
        this, Tr(419),
        Tr("convert.missing") + QStringLiteral("\n    ") + missing.join(QStringLiteral("\n    ")),
        false);
  }
  // The folder is remembered only when the batch accepts the start, so a refused one does not
  // replace the stored setting.
  if (batch_->OnConvert(outputFolder_->text().toStdU16String())) RememberOutputFolder();
}

void MainWindow::OnCancelConvert() { batch_->OnCancel(); }

// The batch numbers rows from 1 and the list from 0, so row 3 of the batch is list row 2. Column 4
// is the status column, which OnFormatChange also writes; whichever came last is what the user
// sees.
void MainWindow::ShowRowStatus(int row, EntryStatus, const WString& text) {
  fileList_->SetCell(row - 1, 4, QString::fromStdU16String(text));
}

void MainWindow::SelectRow(int row) {
  fileList_->SelectOnly(row - 1);
  // The batch moves to this row: its figures start at its first page.
  if (IsConverting()) ShowConvertFigures(row, 0);
}

void MainWindow::ShowConvertFigures(int row, float fraction) {
  const CFileEntry* entry = entries_.FindByNumber(row);
  if (!entry) return;
  // All pages are counted, not listed: a file may claim a huge page count.
  const WString allPages = allPagesText_.toStdU16String();
  // A range equal to the "all pages" text, or an empty one, takes the count straight from the
  // file. Any other range is parsed, and the size of the parsed list is the number of pages to
  // convert.
  const int pages =
      entry->PageRange() == allPages || entry->PageRange().empty()
          ? entry->PageCount()
          : static_cast<int>(
                ParsePageRange(entry->PageRange(), entry->PageCount(), allPages).size());
  const ConvertFigures figures =
      ComputeConvertFigures(row, entries_.Count(), fraction, pages, entry->Options().ocr);
  processLabel_->setText(Tr("main.process") + u' ' + ConvertFiguresText(figures));
}

// Values outside the bar's range are dropped rather than clamped, so the bar keeps its last
// position.
void MainWindow::SetProgress(int percent) {
  if (percent >= progressBar_->minimum() && percent <= progressBar_->maximum())
    progressBar_->setValue(percent);
}

void MainWindow::ShowOutputFolderMissing() { ui_.ShowMessage(this, Tr(419), Tr(423), false); }

void MainWindow::ShowNoTextFiles(const std::vector<WString>& sourcePaths) {
  ConvertFinishedDialog dialog(sourcePaths, ui_, this);
  ui_.RunDialog(dialog);
}

void MainWindow::ShowRowNote(int row, RowNoteKind kind, const WString& sentence) {
  fileList_->SetStatusNote(row - 1, static_cast<int>(kind), QString::fromStdU16String(sentence));
}

void MainWindow::ShowBatchNotes(const std::vector<BatchNote>& notes) {
  // One line per row that failed, was skipped or lost pages: its file name and the sentence.
  QString text;
  for (const BatchNote& note : notes) {
    const WString& path = note.sourcePath;
    // "/home/docs/a.pdf" is shortened to "a.pdf"; a path without a slash is used whole. With row 3
    // the line reads "3. a.pdf: " followed by the sentence.
    const std::size_t slash = path.rfind(u'/');
    const WString name = slash == WString::npos ? path : path.substr(slash + 1);
    if (!text.isEmpty()) text += u'\n';
    text += QString::number(note.row) + QStringLiteral(". ") + QString::fromStdU16String(name) +
            QStringLiteral(": ") + QString::fromStdU16String(note.sentence);
  }
  ui_.ShowMessage(this, Tr(419), text, false);
}

WString MainWindow::LoadString(int number) { return Tr(number).toStdU16String(); }

// --- Output format --------------------------------------------------------------------------

void MainWindow::OnFormatChange(int item) {
  // A combo box reports -1 when it has no current item. A change during a batch is ignored so that
  // entries keep the format they are being converted to.
  if (item < 0 || IsConverting()) return;
  // The list holds the format codes it was built with.
  const auto code = static_cast<OutputFormat>(formatList_->itemData(item).toInt());
  const QString word = QString::fromStdU16String(GetFormatName(code));
  // Takes a list row counted from 0, while entries are numbered from 1. The entry keeps its status
  // value, but its status text and column 4 become the format's name. `word` is captured by
  // reference, which holds because the lambda is used only inside this method.
  auto apply = [this, code, &word](int row) {
    CFileEntry* entry = entries_.FindByNumber(row + 1);
    if (!entry) return;
    entry->Options().format = code;
    entry->SetStatus(entry->Status(), word.toStdU16String());
    fileList_->SetCell(row, 4, word);
  };
  if (applyToAll_->isChecked()) {
    for (int row = 0; row < fileList_->rowCount(); ++row) apply(row);
  } else {
    for (int row : fileList_->SelectedRows()) apply(row);
  }
  UpdateControlStates();
}

// --- Page range -----------------------------------------------------------------------------

void MainWindow::OnPageRangeRadio(int id) {
  // Choosing "some pages" changes no entry yet; the range is stored when the field loses the
  // focus. Choosing "all pages" takes effect on the selected rows at once.
  if (id == kIdSomePages) {
    somePages_->setChecked(true);
    pageRange_->setFocus();
  } else {
    allPages_->setChecked(true);
    SetAllPagesForSelection();
  }
}

// Clears the field and sets every selected entry to all pages. Column 3 then shows the page count,
// or "Unknown" for a file that is not usable.
void MainWindow::SetAllPagesForSelection() {
  pageRange_->clear();
  invalidMarker_->hide();
  for (int row : fileList_->SelectedRows()) {
    CFileEntry* entry = entries_.FindByNumber(row + 1);
    if (!entry) continue;
    entry->SetPageRange(allPagesText_.toStdU16String());
    fileList_->SetCell(
        row, 3,
        entry->IsUsable() ? QString::number(entry->PageCount()) : QStringLiteral("Unknown"));
  }
}

// Runs while the user types and only moves the radio button and the marker; the entry is written
// in OnPageRangeKillFocus. With no selected entry the text cannot be checked against a page count,
// so it is marked invalid.
void MainWindow::OnPageRangeChange() {
  const QString text = pageRange_->text();
  if (!text.isEmpty() && allPages_->isChecked()) somePages_->setChecked(true);
  const CFileEntry* entry = FirstSelectedEntry();
  const WString normal = NormalizePageRangeText(text.toStdU16String());
  const bool valid =
      entry && IsValidPageRange(normal, entry->PageCount(), allPagesText_.toStdU16String());
  invalidMarker_->setVisible(!valid);
}

void MainWindow::SetPageRangeAll(CFileEntry& entry) {
  // The entry is set directly because the call below reaches only the selected rows, and the entry
  // being edited need not be among them.
  entry.SetPageRange(allPagesText_.toStdU16String());
  pageRange_->clear();
  allPages_->setChecked(true);
  SetAllPagesForSelection();
  invalidMarker_->hide();
}

// Stores or refuses the typed range. validatingRange_ blocks a second run, since the message box
// below moves the focus while the first is still going on. The text is applied to currentEntry_,
// not to whichever row is selected now.
void MainWindow::OnPageRangeKillFocus() {
  if (IsConverting() || validatingRange_ || !currentEntry_) return;
  validatingRange_ = true;
  CFileEntry& entry = *currentEntry_;
  const QString text = pageRange_->text();
  const WString normal = NormalizePageRangeText(text.toStdU16String());
  if (text.isEmpty()) {
    SetPageRangeAll(entry);
  } else if (IsValidPageRange(normal, entry.PageCount(), allPagesText_.toStdU16String())) {
    entry.SetPageRange(normal);
    // The field shows the normalised text, so what the user sees is exactly what was stored.
    pageRange_->setText(QString::fromStdU16String(normal));
    invalidMarker_->hide();
    // Column 3 shows the "part" text instead of a page count; SetAllPagesForSelection brings the
    // count back.
    fileList_->SetCell(entry.Number() - 1, 3, partText_);
  } else if (ui_.ShowMessage(this, Tr(420), Tr(428), true) == UiServices::kOk) {
    SetPageRangeAll(entry);
  } else {
    // The user declined to fall back to all pages: the entry keeps its earlier range, and the
    // rejected text stays in the field to be corrected.
    invalidMarker_->show();
    // Focus is still changing hands at this point, so the field asks for it back from the event
    // loop. With pageRange_ as context, the timer does nothing if the field is destroyed first.
    QTimer::singleShot(0, pageRange_, [this] { pageRange_->setFocus(); });
  }
  validatingRange_ = false;
}

// --- Option dialogs ---------------------------------------------------------------------------

void MainWindow::OnOption() {
  CFileEntry* entry = FirstSelectedEntry();
  if (!entry || IsConverting()) return;
  bool accepted = false;
  // Formats without a case have no options to edit; `accepted` stays false and nothing is updated.
  switch (entry->Options().format) {
    case kFormatXlsx:
    case kFormatCsv: accepted = EditTableOptions(*entry); break;
    case kFormatTxt: accepted = EditTextOptions(*entry); break;
    case kFormatEpub: accepted = EditEpubOptions(*entry); break;
    case kFormatJpeg: accepted = EditPictureOptions(*entry); break;
    default: break;
  }
  if (accepted) UpdateControlStates();
}

// Each option dialog below edits the entry, and every entry when "apply to all" is ticked;
// false when the dialog was cancelled.
bool MainWindow::EditTableOptions(CFileEntry& entry) {
  // XLSX and CSV share a dialog but keep separate option sets. The same condition picks the set to
  // read, the set to write back and the setter for all entries; if they disagreed, one format's
  // choices would overwrite the other's.
  const bool csv = entry.Options().format == kFormatCsv;
  ExcelOptionDialog dialog(csv, csv ? entry.Options().csv : entry.Options().excel, this);
  if (ui_.RunDialog(dialog) != UiServices::kOk) return false;
  (csv ? entry.Options().csv : entry.Options().excel) = dialog.options;
  if (dialog.applyToAll) {
    if (csv) {
      entries_.SetCsvOptionsForAll(dialog.options);
    } else {
      entries_.SetExcelOptionsForAll(dialog.options);
    }
  }
  return true;
}

bool MainWindow::EditTextOptions(CFileEntry& entry) {
  TextOptionDialog dialog(entry.Options().showPageNumbers, true, this);
  if (ui_.RunDialog(dialog) != UiServices::kOk) return false;
  entry.Options().showPageNumbers = dialog.showPageNumber;
  if (dialog.applyToAll) entries_.SetPageNumbersForAll(dialog.showPageNumber);
  return true;
}

bool MainWindow::EditEpubOptions(CFileEntry& entry) {
  EpubOptionDialog dialog(entry.Options().epubBlankLine, entry.Options().epubKeepImages,
                          entry.Options().epubTablesAsImages, this);
  if (ui_.RunDialog(dialog) != UiServices::kOk) return false;
  entry.Options().epubBlankLine = dialog.blankLine;
  entry.Options().epubKeepImages = dialog.keepImages;
  entry.Options().epubTablesAsImages = dialog.tablesAsImages;
  if (dialog.applyToAll) {
    entries_.SetEpubOptionsForAll(dialog.blankLine, dialog.keepImages, dialog.tablesAsImages);
  }
  return true;
}

bool MainWindow::EditPictureOptions(CFileEntry& entry) {
  ImageOptionDialog dialog(entry.Options().imageDpi, this);
  if (ui_.RunDialog(dialog) != UiServices::kOk) return false;
  entry.Options().imageDpi = dialog.dpi;
  if (dialog.applyToAll) entries_.SetImageDpiForAll(dialog.dpi);
  return true;
}

void MainWindow::OnOcrOption() {
  CFileEntry* entry = FirstSelectedEntry();
  if (!entry || IsConverting()) return;
  // Recognition settings are not offered for picture output.
  if (entry->Options().format == kFormatJpeg) return;
  OcrOptionDialog dialog(entry->Options().ocr, ocrApplyToAll_, entry->Options().ocrLanguage, ui_,
                         this);
  if (ui_.RunDialog(dialog) != UiServices::kOk) return;
  // The tick is kept in the window and preset the next time the dialog opens. A cancelled dialog
  // returns above and leaves it unchanged.
  ocrApplyToAll_ = dialog.applyToAll;
  if (dialog.applyToAll) {
    entries_.SetOcrForAll(dialog.ocr, dialog.languageIndex);
  } else {
    entry->Options().ocr = dialog.ocr;
    entry->Options().ocrLanguage = dialog.languageIndex;
  }
  UpdateControlStates();
}

// --- Output folder --------------------------------------------------------------------------

void MainWindow::OnOpenFolder() {
  const QString folder = outputFolder_->text();
  // The field may hold a folder that was typed wrongly or has since been removed, so it is checked
  // before the system is asked to open it.
  if (!IsExistingFolder(folder.toStdU16String())) {
    ui_.ShowMessage(this, Tr(419), Tr(423), false);
    return;
  }
  ui_.OpenPath(folder);
}

void MainWindow::OnBrowseFolder() {
  const QString folder = ui_.ChooseFolder(this, Tr(449), outputFolder_->text());
  // An empty answer means the choice was cancelled; the field and the stored setting stay as they
  // were.
  if (folder.isEmpty()) return;
  outputFolder_->setText(folder);
  WriteSettingString(false, u"OutputDir", folder.toStdU16String());
}

// --- Help menu and languages ----------------------------------------------------------------

namespace {

// `command` only names the menu action, while `language` is the number SwitchLanguage stores. The
// names are not translated, so users can find their own language whatever the current one is.
struct LanguageItem {
  int command;
  int language;
  const char* name;
};
constexpr LanguageItem kLanguageItems[] = {
    {32855, 1033, "English"},  {32885, 2052, "简体中文"},  {32886, 1028, "繁體中文"},
    {32880, 1036, "Français"}, {32881, 1031, "Deutsch"},   {32882, 1040, "Italiano"},
    {32884, 3082, "Español"},  {32883, 2070, "Português"},
};

}  // namespace

void MainWindow::OpenWebPage(int command) {
  // The area help opens a dialog, not a page. Of the other commands, kCmdSupport opens the support
  // page and anything else the product page.
  if (command == kIdAreaHelp) {
    GridTipsDialog dialog(ui_, this);
    ui_.RunDialog(dialog);
    return;
  }
  ui_.OpenUrl(WebPageUrl(command == kCmdSupport ? WebPage::kSupport : WebPage::kProduct));
}

void MainWindow::OnHelpMenu() {
  // popup() at the end returns while the menu is still open, so the menu lives on the heap and
  // deletes itself on closing. A new one is built each time, which keeps the language tick and the
  // captions up to date.
  auto* menu = new QMenu(this);
  menu->setObjectName(IdName(186));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QMenu* languages = menu->addMenu(Tr("menu.language"));
  languages->setObjectName(QStringLiteral("languageMenu"));
  // If the current language is not one the interface offers, 1033, English in the table above, is
  // ticked, so the menu still shows a choice.
  const int current = IsUiLanguage(CurrentUiLanguage()) ? CurrentUiLanguage() : 1033;
  for (const LanguageItem& item : kLanguageItems) {
    QAction* action = languages->addAction(QString::fromUtf8(item.name));
    action->setObjectName(IdName(item.command));
    action->setCheckable(true);
    action->setChecked(item.language == current);
    const int language = item.language;
    connect(action, &QAction::triggered, this, [this, language] { SwitchLanguage(language); });
  }
  menu->addSeparator();
  QAction* support = menu->addAction(Tr("menu.support"));
  support->setObjectName(IdName(kCmdSupport));
  connect(support, &QAction::triggered, this, [this] { OpenWebPage(kCmdSupport); });
  QAction* product = menu->addAction(Tr("menu.product"));
  product->setObjectName(IdName(kCmdProduct));
  connect(product, &QAction::triggered, this, [this] { OpenWebPage(kCmdProduct); });
  // The questions shown once after the first converted file, on request.
  QAction* faq = menu->addAction(Tr("menu.faq"));
  faq->setObjectName(IdName(kCmdShowFaq));
  connect(faq, &QAction::triggered, this, &MainWindow::OnShowFaq);
  menu->addSeparator();
  QAction* update = menu->addAction(Tr("menu.update"));
  update->setObjectName(IdName(kCmdCheckUpdate));
  connect(update, &QAction::triggered, this, &MainWindow::OnCheckForUpdate);
  menu->addSeparator();
  QAction* about = menu->addAction(Tr("menu.about"));
  about->setObjectName(IdName(kCmdAboutMenu));
  connect(about, &QAction::triggered, this, &MainWindow::OnAbout);
  QWidget* help = Control(kIdHelp);
  // Opens the menu with its top left corner at the lower left corner of the Help button.
  menu->popup(help->mapToGlobal(QPoint(0, help->height())));
}

void MainWindow::OnShowFaq() {
  FaqDialog faq(ui_, true, this);
  ui_.RunDialog(faq);
}

// The window is shown first, so the user sees an answer in either case. Without an address no
// download is started.
void MainWindow::OnCheckForUpdate() {
  updateDialog_->ShowCentred();
  const std::string address = UpdateDescriptionAddress();
  if (address.empty()) {
    updateDialog_->ShowNoAddressView();
    return;
  }
  updateDialog_->ShowCheckingView();
  updateDialog_->StartDownload(QString::fromStdString(address));
}

void MainWindow::OnAbout() {
  // The size must be settled before centring, because the offsets use it: a dialog 400 wide over a
  // window 1028 wide is placed (1028 - 400) / 2 = 314 from the left edge.
  aboutDialog_->adjustSize();
  aboutDialog_->move(geometry().topLeft() + QPoint((width() - aboutDialog_->width()) / 2,
                                                   (height() - aboutDialog_->height()) / 2));
  aboutDialog_->show();
  aboutDialog_->raise();
}

void MainWindow::SwitchLanguage(int languageId) {
  // Stored before the question is asked: a user who declines the restart keeps the window open,
  // and the chosen language stays in the settings.
  WriteSettingString(false, u"Language", IntToWString(10, languageId));
  // The list comes back after the restart; what does not come back is said beforehand.
  QString question = Tr(503);
  if (!listEmpty_) question += QStringLiteral("\n\n") + Tr("language.keepsList");
  if (ui_.ShowMessage(this, Tr(419), question, true) != UiServices::kOk) return;
  // Set before the close is queued, so the flag is already true when the close event arrives. The
  // zero timer lets the menu action that led here finish before the window closes.
  restartPending_ = true;
  QTimer::singleShot(0, this, &QWidget::close);
}
