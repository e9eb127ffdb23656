// Importing files, passwords, removing and clearing rows, and what a click in the list does.
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "app/control_ids.h"
#include "app/core/entry_status.h"
#include "app/core/format_names.h"
#include "app/core/page_range.h"
#include "app/core/password_probe.h"
#include "app/file_list.h"
#include "app/list_handover.h"
#include "app/main_window.h"
#include "app/notice_dialogs.h"
#include "app/preview_pane.h"
#include "app/string_table.h"
#include "app/ui_services.h"
#include "foundation/paths.h"
#include "foundation/regular_file.h"
#include "foundation/settings.h"
#include "foundation/text.h"

namespace {

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole text; "/a/b.pdf" has its last
// slash at 2 and yields "b.pdf" from 3 on.
QString FileNameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// The file-system name of a path from the list, by its bytes: the list keeps any name the
// system allows (see PathFromNative), which Qt's own file classes would not find.
std::string NativeOf(const QString& path) {
  std::string native;
  // RegularFileSize, IsRegularFile and MarkMissingFiles each test for an empty name before they go
  // to the file system.
  NativePath(path.toStdU16String(), native);
  return native;
}

// The size of the regular file, or -1 when it is none or cannot be opened.
qint64 RegularFileSize(const std::string& native) {
  RegularFileStatus status = RegularFileStatus::kOk;
  const int fd = native.empty() ? -1 : OpenRegularFileForReading(native, status);
  if (fd < 0) return -1;
  struct stat info {};
  // The size is read from the open descriptor, so it belongs to the file that was opened even if
  // the path is renamed meanwhile.
  const bool known = ::fstat(fd, &info) == 0;
  ::close(fd);
  return known ? static_cast<qint64>(info.st_size) : -1;
}

// stat follows symbolic links, so a link to a regular file counts as one.
bool IsRegularFile(const std::string& native) {
  struct stat info {};
  return !native.empty() && ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// Although const, this writes to the settings: when the value is missing or empty, the default is
// stored as "2", so later calls find it there.
TableMethod MainWindow::TableDetectMethod() const {
  const WString stored = ReadSettingString(u"Table Detect Method");
  if (stored.empty()) {
    WriteSettingString(false, u"Table Detect Method", u"2");
    return kTablesByDataStructure;
  }
  // A value that is not one of the two methods (edited by hand) counts as the default.
  const int method = QString::fromStdU16String(stored).toInt();
  return method == kTablesByBorders ? kTablesByBorders : kTablesByDataStructure;
}

// Returns true only when the file has joined both entries_ and the list, which also holds for a
// locked one. The three references gather results over a whole batch: errors gets its heading with
// the first failure, anyLocked is only ever set to true, and firstRow keeps the first row added,
// so callers start it at -1.
bool MainWindow::ImportOne(const QString& path, QString& errors, bool& anyLocked, int& firstRow) {
  // A named pipe or a device is no PDF file; opening a pipe would wait for a writer for ever.
  const std::string native = NativeOf(path);
  if (IsNonRegularFile(native)) {
    if (errors.isEmpty()) errors = Tr(424);
    errors += QStringLiteral("\r\n    \"") + path + u'"';
    return false;
  }
  // Only -1 ends the import here; a file of 0 bytes still goes on to the probe.
  const qint64 length = RegularFileSize(native);
  if (length < 0) return false;  // unreadable files vanish silently

  auto entry = std::make_unique<CFileEntry>(TableDetectMethod());
  entry->SetSourcePath(path.toStdU16String());
  entry->SetSizeText(length);
  // ShowEntry compares the range with this same text to choose between the "all pages" and "some
  // pages" buttons.
  entry->SetPageRange(allPagesText_.toStdU16String());
  // A result of 1 or more is the page count, kOpenBadPassword makes a locked entry, and any other
  // result is reported as an error.
  const int probe = ProbeDocumentPassword(path.toStdU16String(), std::string(), std::string());
  if (probe >= 1) {
    entry->SetPageCount(probe);
    previews_.Open(*entry, std::string(), std::string(), PreviewMeasure());
  } else if (probe == kOpenBadPassword) {
    entry->SetLocked(true);
    anyLocked = true;
  } else {
    if (errors.isEmpty()) errors = Tr(424);
    errors += QStringLiteral("\r\n    \"") + path + u'"';
    return false;
  }
  const bool locked = entry->IsLocked();
  // Entry numbers start at 1 and list rows at 0, so row + 1 finds the entry throughout. With two
  // files present the new one gets number 3 and row 2.
  entry->SetNumber(entries_.Count() + 1);
  // The settings come before the status, because the status is made with the name of the format
  // they choose.
  TakeAppliedSettings(*entry);
  entry->SetStatus(kStatusReady, GetFormatName(entry->Options().format));
  // The texts are copied out now because entry is null once it has been moved into entries_.
  const QString sizeText = QString::fromStdU16String(entry->SizeText());
  const QString status = QString::fromStdU16String(entry->StatusText());
  entries_.Append(std::move(entry));

  const int row = fileList_->AddRow(FileNameOf(path), sizeText,
                                    probe >= 1 ? QString::number(probe) : QStringLiteral("Unknown"),
                                    status, locked);
  if (firstRow < 0) firstRow = row;
  listEmpty_ = false;
  if (!locked) noUnlockedRow_ = false;
  UpdateControlStates();
  return true;
}

void MainWindow::TakeAppliedSettings(CFileEntry& entry) const {
  entry.Options().format = kFormatDocx;
  // With "apply to all imported files" ticked, a new file joins the format the list shows.
  if (applyToAll_->isChecked() && formatList_->currentIndex() >= 0) {
    entry.Options().format =
        static_cast<OutputFormat>(formatList_->itemData(formatList_->currentIndex()).toInt());
  }
  // Recognition applied to all files holds for the new one too.
  const CFileEntry* first = entries_.FindByNumber(1);
  // ImportOne calls this before Append, so number 1 is an earlier file and never the new one; in
  // an empty list it is null and the entry's own options stay.
  if (ocrApplyToAll_ && first) {
    entry.Options().ocr = first->Options().ocr;
    entry.Options().ocrLanguage = first->Options().ocrLanguage;
  }
}

void MainWindow::ImportFiles(const QStringList& paths) {
  if (IsConverting()) return;
  QString errors;
  bool anyLocked = false;
  int firstRow = -1;
  for (const QString& path : paths) ImportOne(path, errors, anyLocked, firstRow);
  AfterImport(errors, anyLocked, firstRow, LockedFiles::kAskPasswords);
}

// Names that fail the test are dropped without a message. If none is left, ImportFiles gets an
// empty list and changes nothing.
void MainWindow::ImportDroppedNames(const QStringList& names) {
  QStringList pdfs;
  for (const QString& name : names) {
    // Exactly ".pdf" or ".PDF"; a mixed form such as ".Pdf" is not taken.
    if (name.endsWith(QLatin1String(".pdf")) || name.endsWith(QLatin1String(".PDF")))
      pdfs.append(name);
  }
  ImportFiles(pdfs);
}

void MainWindow::ImportCommandLineFiles(const QStringList& names) {
  if (IsConverting()) return;
  QString errors;
  bool anyLocked = false;
  int firstRow = -1;
  for (const QString& name : names) {
    // A relative name is resolved against the current working directory.
    const QString path = QFileInfo(name).absoluteFilePath();
    const bool pdfName = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    // Testing for a regular file here gives a missing file an error line; ImportOne would pass
    // over it silently.
    if (!pdfName || !IsRegularFile(NativeOf(path))) {
      if (errors.isEmpty()) errors = Tr(424);
      errors += QStringLiteral("\r\n    \"") + path + u'"';
      continue;
    }
    ImportOne(path, errors, anyLocked, firstRow);
  }
  AfterImport(errors, anyLocked, firstRow, LockedFiles::kAskPasswords);
}

void MainWindow::RestoreHandedOverList(const QString& path) {
  QString errors;
  bool anyLocked = false;
  int firstRow = -1;
  for (const HandedOverFile& file : TakeHandedOverList(path)) {
    // After a success the new entry is the last one, so its number is Count() and its row Count()
    // - 1.
    if (!ImportOne(file.path, errors, anyLocked, firstRow)) continue;
    CFileEntry* entry = entries_.FindByNumber(entries_.Count());
    const int row = entries_.Count() - 1;
    // This replaces all options, including those TakeAppliedSettings has just given, so the status
    // and its cell must be made again for the restored format.
    entry->Options() = file.options;
    entry->SetStatus(kStatusReady, GetFormatName(entry->Options().format));
    fileList_->SetCell(row, 4, QString::fromStdU16String(entry->StatusText()));
    const WString range = file.pageRange.toStdU16String();
    // The range is checked against the page count found now. One that fails leaves the entry on
    // all pages, as ImportOne set it.
    if (!range.empty() &&
        IsValidPageRange(range, entry->PageCount(), allPagesText_.toStdU16String())) {
      entry->SetPageRange(range);
      fileList_->SetCell(row, 3, partText_);
    }
  }
  AfterImport(errors, anyLocked, firstRow, LockedFiles::kLeaveLocked);
}

// Ends every import: selects the first new row, shows all failures in one message, then asks for
// passwords if wanted. The notice about locked files comes last, and after asking it appears only
// if some file is still locked.
void MainWindow::AfterImport(const QString& errors, bool anyLocked, int firstRow,
                             LockedFiles locked) {
  if (firstRow >= 0 && fileList_->rowCount() > 0) fileList_->SelectOnly(firstRow);
  if (!errors.isEmpty()) ui_.ShowMessage(this, Tr(419), errors, false);
  if (anyLocked && locked == LockedFiles::kAskPasswords) anyLocked = AskNewPasswords(firstRow);
  if (anyLocked) ShowLockedNotice();
}

// New rows are appended, so those from firstRow to the end are the ones just imported: with
// firstRow 3 and 6 rows, rows 3, 4 and 5. Cancelling one password moves on to the next locked row.
// Returns true if any row stayed locked.
bool MainWindow::AskNewPasswords(int firstRow) {
  bool anyStillLocked = false;
  for (int row = std::max(firstRow, 0); row < fileList_->rowCount(); ++row) {
    if (fileList_->GetRowImage(row) != FileListView::kImageLocked) continue;
    fileList_->SelectOnly(row);
    if (AskPassword(row + 1)) {
      noUnlockedRow_ = false;
    } else {
      anyStillLocked = true;
    }
  }
  if (firstRow >= 0 && firstRow < fileList_->rowCount()) fileList_->SelectOnly(firstRow);
  UpdateControlStates();
  return anyStillLocked;
}

void MainWindow::ShowLockedNotice() {
  const WString stored = ReadSettingString(u"ShowEncryptedTip");
  // A missing setting counts as YES.
  if (!stored.empty() && stored != u"YES") return;
  EncryptTipDialog dialog(this);
  // Only OK with the "show again" choice off stores NO; leaving the dialog any other way keeps the
  // notice coming.
  if (ui_.RunDialog(dialog) == UiServices::kOk && !dialog.ShowAgain()) {
    WriteSettingString(false, u"ShowEncryptedTip", u"NO");
  }
}

void MainWindow::OnAdd() {
  const QStringList paths =
      ui_.ChooseOpenFiles(this, Tr("import.filter") + QStringLiteral(" (*.pdf)"));
  if (paths.isEmpty()) return;
  ImportFiles(paths);
}

// Asks until a password opens the document or the user cancels. The number counts from 1. On
// success the entry, its preview and its row are all brought up to date, but noUnlockedRow_ is
// left to the caller.
bool MainWindow::AskPassword(int number) {
  CFileEntry* entry = entries_.FindByNumber(number);
  if (!entry) return false;
  for (;;) {
    PasswordDialog dialog(this);
    if (ui_.RunDialog(dialog) != UiServices::kOk) return false;
    const QString typed = dialog.Password();
    // The typed text goes to the document as UTF-8; the processor tries the code page 936 form too.
    const std::string narrow = typed.toStdString();
    const int result = ProbeDocumentPassword(entry->SourcePath(), narrow, narrow);
    if (result > 0) {
      entry->SetPasswords(typed.toStdU16String(), typed.toStdU16String());
      entry->SetPageCount(result);
      previews_.Open(*entry, narrow, narrow, PreviewMeasure());
      const int row = number - 1;
      // AskNewPasswords and OnListNotify tell a locked row by this image, so changing it stops
      // them from asking again.
      fileList_->SetRowImage(row, FileListView::kImageUnlocked);
      fileList_->SetCell(row, 0, QString::number(number));
      fileList_->SetCell(row, 3, QString::number(result));
      // ShowEntry updates the controls while noUnlockedRow_ may still be true, which is why
      // callers clear the flag and update them once more.
      ShowEntry(number);
      fileList_->setFocus();
      return true;
    }
    ui_.ShowMessage(this, Tr(420), Tr(443), false);
  }
}

void MainWindow::OnRemove() {
  if (IsConverting()) return;
  // The selection is read again on each pass because a removal shifts the rows below it: with rows
  // 1 and 3 selected, removing 1 turns 3 into 2.
  for (QList<int> selected = fileList_->SelectedRows(); !selected.isEmpty();
       selected = fileList_->SelectedRows()) {
    const int row = selected.front();
    fileList_->removeRow(row);
    // The preview is closed while the entry still exists.
    previews_.Close(entries_.FindByNumber(row + 1));
    entries_.Remove(row + 1);
    // Renumbering inside the loop keeps row + 1 equal to the entry number for the next pass.
    entries_.Renumber();
  }
  // The pointer may refer to an entry just removed.
  currentEntry_ = nullptr;
  fileList_->Renumber();
  entries_.Renumber();
  listEmpty_ = fileList_->rowCount() == 0;
  bool anyUsable = false;
  entries_.ForEach([&anyUsable](CFileEntry& entry) { anyUsable = anyUsable || entry.IsUsable(); });
  // In an empty list this gives true, which ListBecameEmpty sets back to false.
  noUnlockedRow_ = !anyUsable;
  if (listEmpty_) {
    ListBecameEmpty();
  } else {
    fileList_->SelectOnly(0);
  }
}

void MainWindow::OnClear() {
  if (IsConverting()) return;
  fileList_->setRowCount(0);
  currentEntry_ = nullptr;
  // Previews are closed before the entries they were opened for go away.
  previews_.CloseAll();
  entries_.Clear();
  ListBecameEmpty();
}

// Both flags are set before UpdateControlStates, which works out the controls from them.
void MainWindow::ListBecameEmpty() {
  listEmpty_ = true;
  noUnlockedRow_ = false;
  pageRange_->clear();
  allPages_->setChecked(true);
  invalidMarker_->hide();
  pageCount_->setText(QStringLiteral("/ 0"));
  previewPane_->ResetPreview();
  UpdateControlStates();
}

void MainWindow::OnListNotify(int row, int code) {
  // BuildFileList sends row -1 when the selection becomes empty; currentEntry_ then keeps its
  // value.
  if (row < 0) {
    UpdateControlStates();
    return;
  }
  currentEntry_ = entries_.FindByNumber(row + 1);
  ShowEntry(row + 1);
  if (code == 4 && currentEntry_ && currentEntry_->Status() == kStatusDone) {
    OpenRowOutput(*currentEntry_);
  } else if (code == 0 && fileList_->GetRowImage(row) == FileListView::kImageLocked &&
             !IsConverting()) {
    if (AskPassword(row + 1)) noUnlockedRow_ = false;
  }
  UpdateControlStates();
}

void MainWindow::OpenRowOutput(CFileEntry& entry) {
  ui_.OpenPath(QString::fromStdU16String(entry.OutputPath()));
  // The questions people ask after their first conversion, once.
  if (ReadSettingString(u"ShowFAQ").empty()) {
    // The setting is written before the dialog runs, so the questions do not come up again however
    // it is closed.
    WriteSettingString(false, u"ShowFAQ", u"NO");
    FaqDialog faq(ui_, false, this);
    ui_.RunDialog(faq);
  }
}

// Loads the entry into the format list, page range and preview. Setting these from code does not
// emit activated, idClicked or textEdited, the signals BuildFormatChoice and BuildPageRangeChoice
// connect, so showing a file does not count as an edit of it.
void MainWindow::ShowEntry(int number) {
  CFileEntry* entry = entries_.FindByNumber(number);
  if (!entry) return;
  // Item 0 is shown when no item carries the entry's format.
  int item = 0;
  for (int i = 0; i < formatList_->count(); ++i) {
    if (formatList_->itemData(i).toInt() == entry->Options().format) item = i;
  }
  formatList_->setCurrentIndex(item);
  if (QString::fromStdU16String(entry->PageRange()) == allPagesText_) {
    pageRange_->clear();
    allPages_->setChecked(true);
  } else {
    somePages_->setChecked(true);
    pageRange_->setText(QString::fromStdU16String(entry->PageRange()));
  }
  invalidMarker_->hide();
  MarkMissingFiles();
  // This follows the choice of the format item because it may clear the list again, to index -1.
  UpdateControlStates();
  pageCount_->setText(QStringLiteral("/ ") + QString::number(entry->PageCount()));
  pageNumber_->setText(entry->IsUsable() && entry->PageCount() > 0 ? QStringLiteral("1")
                                                                   : QString());
  // Only the shown file keeps its rendered pages.
  previews_.DropPicturesExcept(entry);
  previewPane_->ShowEntry(entry);
}

// Runs each time an entry is shown, so a file that has come back loses its mark. Existence is
// enough here; the kind of file is not tested.
void MainWindow::MarkMissingFiles() {
  for (int row = 0; row < fileList_->rowCount(); ++row) {
    const CFileEntry* entry = entries_.FindByNumber(row + 1);
    if (!entry) continue;
    const QString path = QString::fromStdU16String(entry->SourcePath());
    struct stat info {};
    const std::string native = NativeOf(path);
    fileList_->SetRowMissing(row, native.empty() || ::stat(native.c_str(), &info) != 0);
  }
}

// Null when nothing is selected.
CFileEntry* MainWindow::FirstSelectedEntry() const {
  const QList<int> selected = fileList_->SelectedRows();
  return selected.isEmpty() ? nullptr : entries_.FindByNumber(selected.front() + 1);
}

// Gathers the window's state into plain values, with one record for each selected entry, so that
// ComputeControlStates gets all it needs as an argument.
WindowFacts MainWindow::CurrentFacts() const {
  WindowFacts facts;
  facts.listEmpty = listEmpty_;
  facts.converting = IsConverting();
  facts.noUnlockedRow = noUnlockedRow_;
  for (int row : fileList_->SelectedRows()) {
    if (const CFileEntry* entry = entries_.FindByNumber(row + 1)) {
      facts.selected.push_back({entry->Options().format, entry->IsUsable(),
                                entry->Options().excel.method, entry->Options().csv.method});
    }
  }
  return facts;
}

// Applies the computed states to the controls. Call it after changing listEmpty_, noUnlockedRow_,
// the selection or the conversion state, since the controls do not follow these by themselves.
void MainWindow::UpdateControlStates() {
  const ControlStates states = ComputeControlStates(CurrentFacts());
  for (const auto& [id, state] : states.controls) {
    QWidget* control = Control(id);
    if (!control) continue;
    control->setEnabled(state.enabled);
    control->setVisible(state.visible);
  }
  Control(kIdProcessLabel)->setVisible(Control(kIdProgress)->isVisible());
  if (!IsConverting()) processLabel_->setText(Tr("main.process"));
  if (states.formatListCleared) formatList_->setCurrentIndex(-1);
  ApplyAreaToolStates(states.tableAreasTakeEffect, states.areaToolReadOnly);
  if (listEmpty_) invalidMarker_->hide();
  if (closeAfterBatch_ && !IsConverting()) {
    // The batch has ended, possibly inside the worker's report; close once that has returned.
    closeAfterBatch_ = false;
    // The flag is reset before the close is queued, so further calls do not queue a second one.
    QTimer::singleShot(0, this, &QWidget::close);
  }
}
