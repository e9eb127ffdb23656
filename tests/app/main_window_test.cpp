// The main window end to end, offscreen: start-up, importing, passwords, converting, links,
// page ranges, formats, menus and the language switch.
#include <sys/stat.h>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <atomic>
#include <fstream>
#include <thread>

#include "app/batch_summary_dialog.h"
#include "app/control_ids.h"
#include "app/file_list.h"
#include "app/notice_dialogs.h"
#include "app/option_dialogs.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "app_test_support.h"
#include "foundation/settings.h"
#include "support/pdf_fixture.h"

namespace {

// Runs MainWindow against real PDF files and a scripted ui_, which answers its dialogs and message
// boxes and records them along with opened links and restarts. A typical test writes files under
// files_, sets the answers, calls a handler such as ImportFiles or OnConvert, and compares the
// list's cells with the entries behind them. Conversion runs on a worker, so tests wait for
// IsConverting() to turn false before they read results. List rows count from 0 and entry numbers
// from 1, so row 0 shows entry 1.
QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Both the object name and the type W have to match, otherwise the result is null. Callers use the
// result unchecked, so W must be a class the control really has.
template <typename W = QWidget>
W* Find(MainWindow& window, int id) {
  return window.findChild<W*>(IdName(id));
}

// Answers the password prompt with each text in turn, then cancels.
std::function<UiServices::Answer(QDialog&)> TypePasswords(std::vector<QString> passwords) {
  // The position sits behind a shared_ptr because std::function copies its callable: copies of the
  // answer then go on from the same place instead of each starting again at the first password.
  auto next = std::make_shared<size_t>(0);
  return [passwords, next](QDialog& dialog) {
    // Dialogs other than the password prompt are cancelled too, and they use up no password. With
    // {"wrong", "secret"} the first prompt gets "wrong", the second "secret" and a third is
    // cancelled.
    if (dialog.objectName() != IdName(144) || *next >= passwords.size()) return UiServices::kCancel;
    dialog.findChild<QLineEdit*>(IdName(1031))->setText(passwords[(*next)++]);
    return UiServices::kOk;
  };
}

// A driver that converts nothing and runs until it is cancelled.
class EndlessDriver final : public JobDriver {
 public:
  // The job ends by cancel alone, so a test can count on the batch still running whenever it
  // looks. Cancel is polled about every 2 ms, and the steady progress reports keep the worker
  // calling into the window.
  JobOutcome ConvertJob(const CConversionJob& job, JobControl& control) override {
    for (;;) {
      if (control.CheckCancel()) return {kConvertCancelled, {}};
      control.ReportProgress(job.row, 0.5f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

class MainWindowTest : public AppTest {};

TEST_F(MainWindowTest, StartsEmptyWithTheStoredOutputFolder) {
  MainWindow& window = Window();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Brevik"));
  EXPECT_EQ(Find<QLineEdit>(window, kIdOutputFolder)->text(), Q(out()));
  EXPECT_FALSE(Find(window, kIdConvert)->isEnabled());
  EXPECT_TRUE(Find(window, kIdAdd)->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>(window, kIdApplyToAll)->isChecked());
  // The OCR options are in view, disabled until a row is selected.
  EXPECT_FALSE(Find(window, kIdOcrOption)->isHidden());
  EXPECT_FALSE(Find(window, kIdOcrOption)->isEnabled());
  EXPECT_EQ(Find<QComboBox>(window, kIdFormatList)->count(), 9);
}

TEST_F(MainWindowTest, FirstStartMakesTheDocumentsFolder) {
  // The empty setting and the variable have to be in place before Window() is called, since the
  // folder is picked while the window starts.
  WriteSettingString(false, u"OutputDir", u"");
  setenv("XDG_DOCUMENTS_DIR", (home_.path() / "Docs").c_str(), 1);
  MainWindow& window = Window();
  // Cleared at once so that later tests in this process do not inherit the folder.
  unsetenv("XDG_DOCUMENTS_DIR");
  const QString shown = Find<QLineEdit>(window, kIdOutputFolder)->text();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("/Tolvane Brevik"))) << shown.toStdString();
  EXPECT_TRUE(std::filesystem::is_directory(shown.toStdString()));
  // The chosen folder is also written to the settings, not just shown in the field.
  EXPECT_EQ(QString::fromStdU16String(ReadSettingString(u"OutputDir")), shown);
}

TEST_F(MainWindowTest, AddingGoodDamagedAndLockedFiles) {
  WriteTextPdf(files_ / "good.pdf", 2);
  WriteTextPdf(files_ / "locked.pdf", 1, "secret");
  WriteTruncatedCopy(files_ / "good.pdf", files_ / "damaged.pdf", 40);
  // A named pipe is refused at once and named with the damaged file.
  ASSERT_EQ(mkfifo((files_ / "pipe.pdf").c_str(), 0600), 0);
  ui_.filesToOpen = {Q(files_ / "good.pdf"), Q(files_ / "damaged.pdf"), Q(files_ / "locked.pdf"),
                     Q(files_ / "pipe.pdf"), Q(files_ / "missing.pdf")};
  // Tick "Do not show this again" in the locked-file notice.
  // The password asked at once is cancelled; then tick "Do not show this again" in the
  // locked-file notice.
  ui_.onDialog = [](QDialog& dialog) {
    if (dialog.objectName() == IdName(144)) return UiServices::kCancel;
    if (auto* box = dialog.findChild<QCheckBox*>(IdName(1030))) box->setChecked(true);
    return UiServices::kOk;
  };
  MainWindow& window = Window();
  window.OnAdd();

  FileListView* list = window.FileList();
  // Five paths were offered and two became rows. The damaged file and the pipe share one message,
  // while missing.pdf gets neither a row nor a mention in it.
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(list->CellText(0, 1), QStringLiteral("good.pdf"));
  EXPECT_EQ(list->CellText(0, 3), QStringLiteral("2"));
  EXPECT_EQ(list->CellText(0, 4), QStringLiteral("docx"));
  EXPECT_EQ(list->GetRowImage(0), FileListView::kImageNormal);
  EXPECT_EQ(list->CellText(1, 1), QStringLiteral("locked.pdf"));
  EXPECT_EQ(list->CellText(1, 3), QStringLiteral("Unknown"));
  EXPECT_EQ(list->GetRowImage(1), FileListView::kImageLocked);
  EXPECT_EQ(list->SelectedRows(), QList<int>{0});

  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].caption, QStringLiteral("Notice"));
  // Every refused path stands on its own line after the sentence, indented by four blanks and in
  // quotes, in the order the files were given.
  EXPECT_EQ(ui_.messages[0].text, Tr(424) + QStringLiteral("\r\n    \"") +
                                      Q(files_ / "damaged.pdf") + QStringLiteral("\"\r\n    \"") +
                                      Q(files_ / "pipe.pdf") + u'"');
  EXPECT_EQ(ui_.dialogs, (QStringList{IdName(144), IdName(130)}));
  // The ticked box is stored as "NO", which is what keeps the notice away in the second round
  // below.
  EXPECT_EQ(ReadSettingString(u"ShowEncryptedTip"), u"NO");
  EXPECT_TRUE(Find(window, kIdConvert)->isEnabled());

  // The notice stays away once refused; the password is still asked.
  ui_.filesToOpen = {Q(files_ / "locked.pdf")};
  window.OnAdd();
  // The list of dialogs was not cleared, so the first two names are from the first round and just
  // the last 144 is new.
  EXPECT_EQ(ui_.dialogs, (QStringList{IdName(144), IdName(130), IdName(144)}));
  EXPECT_EQ(list->rowCount(), 3);
}

TEST_F(MainWindowTest, SizeColumn) {
  // The cases sit on the unit borders: 1023 is still shown in bytes, 1024 becomes "1 KB" without a
  // decimal, and 1572864 / 1048576 gives "1.5 MB".
  const struct {
    int bytes;
    const char* text;
  } cases[] = {{1023, "1023 BYTE"}, {1024, "1 KB"}, {1572864, "1.5 MB"}};
  MainWindow& window = Window();
  WriteTextPdf(files_ / "base.pdf");
  std::ifstream in(files_ / "base.pdf", std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), {});
  int row = 0;
  for (const auto& c : cases) {
    // A valid PDF padded with trailing blanks to the wanted length.
    const auto path = files_ / ("size" + std::to_string(c.bytes) + ".pdf");
    // The base PDF must be no longer than 1023 bytes, the smallest case, because the pad length is
    // an unsigned difference. The stream is a temporary, so the file is flushed and closed at the
    // end of this statement, before the import reads its size.
    std::ofstream(path, std::ios::binary) << pdf << std::string(c.bytes - pdf.size(), ' ');
    window.ImportFiles({Q(path)});
    EXPECT_EQ(window.FileList()->CellText(row++, 2), QString::fromLatin1(c.text));
  }
}

// "PDF" and "pdf" pass, but the mixed "Pdf" does not, so three dropped files leave two rows.
TEST_F(MainWindowTest, DroppedFilesNeedAnExactPdfEnding) {
  for (const char* name : {"a.PDF", "b.pdf", "c.Pdf"}) WriteTextPdf(files_ / name);
  MainWindow& window = Window();
  // The drag and drop events keep just a pointer to this object, so it has to outlive both of
  // them.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(Q(files_ / "a.PDF")), QUrl::fromLocalFile(Q(files_ / "b.pdf")),
                QUrl::fromLocalFile(Q(files_ / "c.Pdf"))});
  window.show();
  QDragEnterEvent enter(QPoint(200, 150), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(200, 150), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  EXPECT_TRUE(drop.isAccepted());
  ASSERT_TRUE(WaitFor([&] { return window.FileList()->rowCount() == 2; }, 10000));
  EXPECT_EQ(window.FileList()->CellText(0, 1), QStringLiteral("a.PDF"));
  EXPECT_EQ(window.FileList()->CellText(1, 1), QStringLiteral("b.pdf"));
}

TEST_F(MainWindowTest, LockedFileUnlockedByItsPassword) {
  WriteTextPdf(files_ / "locked.pdf", 3, "secret");
  WriteSettingString(false, u"ShowEncryptedTip", u"NO");
  MainWindow& window = Window();
  window.ImportFiles({Q(files_ / "locked.pdf")});
  // A locked file still gets an entry and a row; it is merely not usable until its password is
  // known.
  EXPECT_FALSE(window.Entries().FindByNumber(1)->IsUsable());
  // Convert with every file locked says why (in the summary) instead of doing nothing.
  ui_.messages.clear();
  QString summaryRows;
  // The rows are copied out while the summary is open, as the test has no hold on the dialog after
  // the callback returns.
  ui_.onDialog = [&](QDialog& dialog) {
    if (auto* summary = qobject_cast<BatchSummaryDialog*>(&dialog))
      summaryRows = summary->RowsText();
    return UiServices::kOk;
  };
  window.OnConvert();
  ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));
  EXPECT_TRUE(summaryRows.contains(QStringLiteral("locked.pdf")));
  EXPECT_TRUE(summaryRows.contains(QStringLiteral("password")));
  // Emptied so that the count of 1 below covers the error box for the wrong password and nothing
  // earlier.
  ui_.messages.clear();

  // A wrong password asks again after the error box; the right one unlocks the row.
  ui_.onDialog = TypePasswords({QStringLiteral("wrong"), QStringLiteral("secret")});
  // Activating a locked row outside the Status column leads to the password prompt. The call
  // returns after the whole exchange, so both attempts are over when the checks start.
  window.OnListNotify(0, 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].caption, Tr(420));
  EXPECT_EQ(ui_.messages[0].text, Tr(443));
  const CFileEntry* entry = window.Entries().FindByNumber(1);
  EXPECT_TRUE(entry->IsUsable());
  EXPECT_EQ(entry->UserPassword(), u"secret");
  // The page count could not be read while the file was locked. Unlocking fills it in, both in the
  // entry and in the list's column 3.
  EXPECT_EQ(entry->PageCount(), 3);
  EXPECT_EQ(window.FileList()->GetRowImage(0), FileListView::kImageUnlocked);
  EXPECT_EQ(window.FileList()->CellText(0, 3), QStringLiteral("3"));
  EXPECT_TRUE(Find(window, kIdConvert)->isEnabled());
}

TEST_F(MainWindowTest, CancelledPasswordLeavesTheRowLocked) {
  WriteTextPdf(files_ / "locked.pdf", 1, "secret");
  WriteSettingString(false, u"ShowEncryptedTip", u"NO");
  MainWindow& window = Window();
  window.ImportFiles({Q(files_ / "locked.pdf")});
  ui_.onDialog = TypePasswords({});
  // AskPassword takes the entry number, not the row, and returns false when the user cancels.
  // Cancelling is no error, so no message box follows.
  EXPECT_FALSE(window.AskPassword(1));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(window.FileList()->GetRowImage(0), FileListView::kImageLocked);
}

TEST_F(MainWindowTest, AddingALockedFileAsksItsPasswordAtOnce) {
  WriteTextPdf(files_ / "locked.pdf", 2, "secret");
  WriteTextPdf(files_ / "open.pdf");
  MainWindow& window = Window();
  // Typed right: the row is unlocked and no notice about the lock follows.
  ui_.onDialog = TypePasswords({QStringLiteral("secret")});
  window.ImportFiles({Q(files_ / "open.pdf"), Q(files_ / "locked.pdf")});
  EXPECT_EQ(ui_.dialogs, QStringList{IdName(144)});
  EXPECT_TRUE(window.Entries().FindByNumber(2)->IsUsable());
  EXPECT_EQ(window.FileList()->GetRowImage(1), FileListView::kImageUnlocked);
  EXPECT_EQ(window.FileList()->CellText(1, 3), QStringLiteral("2"));
  EXPECT_EQ(window.FileList()->SelectedRows(), QList<int>{0});  // the first file added
  // Cancelled: the row stays locked, and the notice says how to unlock it later.
  ui_.dialogs.clear();
  ui_.onDialog = TypePasswords({});
  // The file that was just unlocked as entry 2 comes in again as entry 3 and asks anew: a password
  // belongs to its entry and is not carried over to another one with the same path.
  window.ImportFiles({Q(files_ / "locked.pdf")});
  EXPECT_EQ(ui_.dialogs, (QStringList{IdName(144), IdName(130)}));
  EXPECT_FALSE(window.Entries().FindByNumber(3)->IsUsable());
  EXPECT_EQ(window.FileList()->GetRowImage(2), FileListView::kImageLocked);
}

TEST_F(MainWindowTest, PasswordIsCutTo259Characters) {
  PasswordDialog dialog;
  // The dialog is filled and read without being run. Of the 300 characters, Password() gives back
  // 259.
  dialog.findChild<QLineEdit*>(IdName(1031))->setText(QString(300, u'x'));
  EXPECT_EQ(dialog.Password().size(), 259);
}

TEST_F(MainWindowTest, RemovingRenumbersAndKeepsConvertHonest) {
  WriteSettingString(false, u"ShowEncryptedTip", u"NO");
  WriteTextPdf(files_ / "open.pdf");
  WriteTextPdf(files_ / "locked.pdf", 1, "pw");
  MainWindow& window = Window();
  // The rows are open, locked, open, open, locked. The two kinds are mixed so that a removal takes
  // one of each.
  window.ImportFiles({Q(files_ / "open.pdf"), Q(files_ / "locked.pdf"), Q(files_ / "open.pdf"),
                      Q(files_ / "open.pdf"), Q(files_ / "locked.pdf")});
  FileListView* list = window.FileList();
  ASSERT_EQ(list->rowCount(), 5);
  // Remove rows 2 and 3.
  list->clearSelection();
  list->selectRow(1);
  // The range includes both ends, so 1 to 2 covers the second and third rows over columns 0 to 4.
  // The import had left row 0 selected, which is why the selection is cleared first; otherwise
  // that row would go as well.
  list->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 4), true);
  window.OnRemove();
  ASSERT_EQ(list->rowCount(), 3);
  // The numbers close up after a removal: both the shown number and the entry's own must again be
  // row + 1, or lookups by number would hit the wrong file.
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(list->CellText(row, 0), QString::number(row + 1));
    EXPECT_EQ(window.Entries().FindByNumber(row + 1)->Number(), row + 1);
  }
  // Removal selects the first row again. The next two OnRemove calls rely on this, each taking the
  // row at the top without a new selection.
  EXPECT_EQ(list->SelectedRows(), QList<int>{0});
  // Rows now: open, open, locked. Removing both open rows leaves only a locked one.
  window.OnRemove();
  window.OnRemove();
  ASSERT_EQ(list->rowCount(), 1);
  // Rows are left, but none of them is usable, so Convert is off although the list is not empty.
  EXPECT_FALSE(Find(window, kIdConvert)->isEnabled());
  window.OnClear();
  EXPECT_EQ(list->rowCount(), 0);
  EXPECT_EQ(window.Entries().Count(), 0);
  EXPECT_FALSE(Find(window, kIdClear)->isEnabled());
}

// The outputs share one folder while the sources do not, so both want the name report.docx. The
// second gets "(1)" before its ending, and each row must link to its own file.
TEST_F(MainWindowTest, ConvertingTwoFilesOfTheSameNameGivesTwoLinks) {
  std::filesystem::create_directories(files_ / "a");
  std::filesystem::create_directories(files_ / "b");
  WriteTextPdf(files_ / "a" / "report.pdf", 2);
  WriteTextPdf(files_ / "b" / "report.pdf", 1);
  MainWindow& window = Window();
  window.ImportFiles({Q(files_ / "a" / "report.pdf"), Q(files_ / "b" / "report.pdf")});
  window.OnConvert();
  // OnConvert returns with the batch still running, so the busy state of the buttons can be
  // checked before WaitFor lets the batch finish.
  EXPECT_TRUE(window.IsConverting());
  // The window itself is never shown here, so isVisible() would be false for any child.
  // isVisibleTo() tells whether the button would appear if the window did.
  EXPECT_TRUE(Find(window, kIdCancel)->isVisibleTo(&window));
  EXPECT_FALSE(Find(window, kIdAdd)->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));

  FileListView* list = window.FileList();
  EXPECT_EQ(list->CellText(0, 4), QStringLiteral("report.docx"));
  EXPECT_EQ(list->CellText(1, 4), QStringLiteral("report(1).docx"));
  EXPECT_TRUE(FileListView::IsLinkText(list->CellText(0, 4)));
  EXPECT_TRUE(list->item(1, 4)->font().underline());
  EXPECT_TRUE(std::filesystem::is_regular_file(out() / "report.docx"));
  EXPECT_TRUE(std::filesystem::is_regular_file(out() / "report(1).docx"));
  EXPECT_TRUE(Find(window, kIdConvert)->isEnabled());

  EXPECT_EQ(ui_.dialogs, QStringList{IdName(249)});  // the one summary at the end

  // A click on the link opens that output (and, the first time, the questions people ask).
  ui_.dialogs.clear();
  // Column 4 is the Status column, whose text has become the link. Row 1 must open report(1).docx
  // and not the file named like its source.
  window.OnListNotify(1, 4);
  ASSERT_FALSE(ui_.urls.isEmpty());
  EXPECT_EQ(ui_.urls.back().toLocalFile(), Q(out() / "report(1).docx"));
  EXPECT_EQ(ui_.dialogs, QStringList{IdName(274)});
  window.OnListNotify(0, 4);
  EXPECT_EQ(ui_.urls.back().toLocalFile(), Q(out() / "report.docx"));
  // Still the one dialog from the first click: the second link opens its file without asking
  // again.
  EXPECT_EQ(ui_.dialogs.size(), 1);
}

TEST_F(MainWindowTest, MissingOutputFolderStopsConvert) {
  WriteTextPdf(files_ / "one.pdf");
  MainWindow& window = Window();
  window.ImportFiles({Q(files_ / "one.pdf")});
  // The folder is checked when Convert is pressed. setText alone raises no message, which the
  // single message below confirms.
  Find<QLineEdit>(window, kIdOutputFolder)->setText(Q(files_ / "nowhere"));
  window.OnConvert();
  EXPECT_FALSE(window.IsConverting());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, Tr(423));
  // The row still shows its format, so the batch was turned down before any status was written.
  EXPECT_EQ(window.FileList()->CellText(0, 4), QStringLiteral("docx"));
}

TEST_F(MainWindowTest, CancelEndsTheBatchAndItsRowsSayCancelled) {
  WriteTextPdf(files_ / "one.pdf");
  WriteTextPdf(files_ / "two.pdf");
  // With the endless driver the first row stays in work and the second keeps waiting, so the two
  // status texts below cannot change before the cancel.
  MainWindow& window = Window([] { return std::make_unique<EndlessDriver>(); });
  window.ImportFiles({Q(files_ / "one.pdf"), Q(files_ / "two.pdf")});
  window.OnConvert();
  ASSERT_TRUE(window.IsConverting());
  EXPECT_EQ(window.FileList()->CellText(0, 4), Tr(417));
  EXPECT_EQ(window.FileList()->CellText(1, 4), Tr(415));
  window.OnCancelConvert();
  ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));
  // Both rows get the word, including the second, whose job never started.
  EXPECT_EQ(window.FileList()->CellText(0, 4), Tr("status.cancelled"));
  EXPECT_EQ(window.FileList()->CellText(1, 4), Tr("status.cancelled"));
  EXPECT_EQ(Tr("status.cancelled"), QStringLiteral("Cancelled"));
  // The summary says the batch was cancelled.
  EXPECT_EQ(ui_.dialogs, QStringList{IdName(249)});
  // A new format takes the place of the word.
  window.OnFormatChange(1);
  EXPECT_NE(window.FileList()->CellText(0, 4), Tr("status.cancelled"));
}

TEST_F(MainWindowTest, TheSummarysButtonOpensTheOutputFolder) {
  WriteTextPdf(files_ / "one.pdf");
  MainWindow& window = Window();
  ui_.onDialog = [](QDialog& dialog) {
    auto* open = dialog.findChild<QPushButton*>(QLatin1String(BatchSummaryDialog::kOpenFolderName));
    // The callback is run for other dialogs too, and those have no such button. The click happens
    // while the summary is still open, as it would for a user.
    if (open) open->click();
    return UiServices::kOk;
  };
  window.ImportFiles({Q(files_ / "one.pdf")});
  window.OnConvert();
  ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));
  // Exactly one link: the button opens the folder itself and none of the converted files.
  ASSERT_EQ(ui_.urls.size(), 1);
  EXPECT_EQ(ui_.urls[0], QUrl::fromLocalFile(Q(out())));
}

TEST_F(MainWindowTest, ClosingDuringABatchShowsNoSummary) {
  WriteTextPdf(files_ / "one.pdf");
  MainWindow& window = Window([] { return std::make_unique<EndlessDriver>(); });
  window.show();
  window.ImportFiles({Q(files_ / "one.pdf")});
  window.OnConvert();
  window.close();
  // close() returns before the window is gone, because the worker has to stop first. The wait lets
  // that happen, and a summary raised on the way out would have been recorded by then.
  ASSERT_TRUE(WaitFor([&] { return !window.isVisible(); }));
  EXPECT_TRUE(ui_.dialogs.isEmpty());
}

TEST_F(MainWindowTest, ClosingDuringABatchCancelsItFirst) {
  WriteTextPdf(files_ / "one.pdf");
  MainWindow& window = Window([] { return std::make_unique<EndlessDriver>(); });
  window.show();
  window.ImportFiles({Q(files_ / "one.pdf")});
  window.OnConvert();
  ASSERT_TRUE(window.IsConverting());
  window.close();
  EXPECT_TRUE(window.isVisible());  // waits for the worker to stop
  ASSERT_TRUE(WaitFor([&] { return !window.isVisible(); }));
  EXPECT_FALSE(window.IsConverting());
}

TEST_F(MainWindowTest, DestroyingTheWindowWhileTheWorkerReports) {
  // The worker may be inside a report when the window goes; it must be let go, not deadlock.
  WriteTextPdf(files_ / "one.pdf");
  MainWindow& window = Window([] { return std::make_unique<EndlessDriver>(); });
  window.ImportFiles({Q(files_ / "one.pdf")});
  window.OnConvert();
  // Time for the worker to start and to be reporting about every 2 ms when the window is
  // destroyed.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // No events are handled between here and the end of the destructor, so a worker waiting for the
  // window to take its report must be released by the destructor. If that goes wrong the test
  // hangs instead of failing a check.
  window_.reset();
  SUCCEED();
}

TEST_F(MainWindowTest, FormatChangeAppliesToAllOrToTheSelection) {
  WriteTextPdf(files_ / "one.pdf");
  MainWindow& window = Window();
  window.ImportFiles({Q(files_ / "one.pdf"), Q(files_ / "one.pdf"), Q(files_ / "one.pdf")});
  auto* formats = Find<QComboBox>(window, kIdFormatList);
  // "Apply to all" is ticked from the start, so this selection must make no difference: all three
  // rows become epub.
  window.FileList()->SelectOnly(1);
  window.OnFormatChange(6);  // EPUB
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(window.FileList()->CellText(row, 4), QStringLiteral("epub"));
    EXPECT_EQ(window.Entries().FindByNumber(row + 1)->Options().format, 6);
  }
  Find<QCheckBox>(window, kIdApplyToAll)->setChecked(false);
  window.FileList()->SelectOnly(2);
  // With the box unticked the change reaches the selected row alone: row 2 becomes txt and row 1
  // stays epub.
  window.OnFormatChange(7);  // text
  EXPECT_EQ(window.FileList()->CellText(1, 4), QStringLiteral("epub"));
  EXPECT_EQ(window.FileList()->CellText(2, 4), QStringLiteral("txt"));
  // The position in the format list and the data stored with the item are different numbers:
  // position 7 carries 5. OnFormatChange takes the position, which is also what Options().format
  // holds.
  EXPECT_EQ(formats->itemData(7).toInt(), 5);
  EXPECT_TRUE(Find(window, kIdOption)->isEnabled());
}

TEST_F(MainWindowTest, PageRangeStoredWhenValidAndOfferedBackWhenNot) {
  WriteTextPdf(files_ / "five.pdf", 5);
  MainWindow& window = Window();
  window.show();
  window.activateWindow();
  // Qt delivers focus changes between controls only in an active window. The range is stored when
  // the field loses focus, so without this wait the checks below could fail for no fault of the
  // window.
  ASSERT_TRUE(WaitFor([&] { return window.isActiveWindow(); }, 10000));
  window.ImportFiles({Q(files_ / "five.pdf")});
  auto* edit = Find<QLineEdit>(window, kIdPageRange);
  auto* marker = Find<QLabel>(window, kIdInvalidMarker);
  edit->setFocus();
  edit->setText(QStringLiteral("1, 3-5"));
  // setText() does not emit textEdited, which Qt keeps for typing by the user. It is sent by hand
  // so that the marker and the radio buttons react.
  emit edit->textEdited(edit->text());
  EXPECT_TRUE(marker->isHidden());
  EXPECT_TRUE(Find<QRadioButton>(window, kIdSomePages)->isChecked());
  window.FileList()->setFocus();
  QCoreApplication::processEvents();
  // The blank after the comma is dropped on storing: "1, 3-5" becomes "1,3-5".
  EXPECT_EQ(window.Entries().FindByNumber(1)->PageRange(), u"1,3-5");
  EXPECT_EQ(window.FileList()->CellText(0, 3), Tr(448));

  edit->setFocus();
  // The range runs backwards, so it is invalid. The marker shows while the text is still being
  // edited; the question comes later, when the field loses focus.
  edit->setText(QStringLiteral("5-3"));
  emit edit->textEdited(edit->text());
  EXPECT_FALSE(marker->isHidden());
  // Must be set before the focus moves, because the question is asked and answered during that
  // move.
  ui_.messageAnswer = UiServices::kOk;  // "set as All Pages"
  window.FileList()->setFocus();
  QCoreApplication::processEvents();
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_EQ(ui_.messages.back().text, Tr(428));
  // Falling back to all pages stores the text of string 447 as the range, and the Pages column
  // returns from string 448 to the plain count of 5.
  EXPECT_EQ(window.Entries().FindByNumber(1)->PageRange(), Tr(447).toStdU16String());
  EXPECT_EQ(window.FileList()->CellText(0, 3), QStringLiteral("5"));
  EXPECT_TRUE(marker->isHidden());
  EXPECT_TRUE(Find<QRadioButton>(window, kIdAllPages)->isChecked());
}

TEST_F(MainWindowTest, OptionDialogResultsReachTheEntries) {
  WriteTextPdf(files_ / "one.pdf");
  MainWindow& window = Window();
  window.ImportFiles({Q(files_ / "one.pdf"), Q(files_ / "one.pdf")});
  window.OnFormatChange(8);  // pictures, every row
  window.FileList()->SelectOnly(0);
  ui_.onDialog = [](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), IdName(213));
    // The slider works in percent of 96 dpi, so 200 becomes the 192 checked below.
    dialog.findChild<QSlider*>(IdName(1097))->setValue(200);
    dialog.accept();
    return UiServices::kOk;
  };
  window.OnOption();
  EXPECT_EQ(window.Entries().FindByNumber(1)->Options().imageDpi, 192);
  // Only row 0 was selected, yet entry 2 changes too: these picture options reach every row while
  // "Apply to all" is ticked.
  EXPECT_EQ(window.Entries().FindByNumber(2)->Options().imageDpi, 192);

  window.OnFormatChange(5);  // CSV
  ui_.onDialog = [](QDialog& dialog) {
    EXPECT_TRUE(dialog.windowTitle().contains(QStringLiteral("CSV")));
    EXPECT_TRUE(dialog.findChild<QWidget*>(IdName(1056))->isHidden());
    dialog.findChild<QRadioButton*>(IdName(1149))->setChecked(true);
    // Unticking this box limits the choice to the selected row: entry 1 takes method 1 and entry 2
    // keeps 2.
    dialog.findChild<QCheckBox*>(IdName(1058))->setChecked(false);
    dialog.accept();
    return UiServices::kOk;
  };
  window.OnOption();
  EXPECT_EQ(window.Entries().FindByNumber(1)->Options().csv.method, 1);
  EXPECT_EQ(window.Entries().FindByNumber(2)->Options().csv.method, 2);  // not applied to all
  // The method is also stored as a setting, the one that newly added files start from.
  EXPECT_EQ(ReadSettingString(u"Table Detect Method"), u"1");
}

TEST_F(MainWindowTest, NewFilesTakeTheStoredTableMethod) {
  WriteTextPdf(files_ / "one.pdf");
  // "1" and "2" are taken as they are. A number out of range, "7", and a text that is no number,
  // "x", both fall back to 2.
  const struct {
    const char16_t* stored;
    int method;
  } cases[] = {{u"1", 1}, {u"2", 2}, {u"7", 2}, {u"x", 2}};
  MainWindow& window = Window();
  int number = 0;
  for (const auto& c : cases) {
    // Written after the window was made, so the setting has to be read again at every import. A
    // value cached at start-up would fail from the second case on.
    WriteSettingString(false, u"Table Detect Method", c.stored);
    window.ImportFiles({Q(files_ / "one.pdf")});
    const CFileEntry* entry = window.Entries().FindByNumber(++number);
    EXPECT_EQ(entry->Options().excel.method, c.method);
    EXPECT_EQ(entry->Options().csv.method, c.method);
  }
}

TEST(ImageOption, ResolutionRoundsToNearestBothWays) {
  // Both directions must round to the nearest value. 100 dpi is 104.17 %, kept as 104, and 104 %
  // is 99.84 dpi, which rounds back to 100; cutting off the fraction would give 99, and the value
  // would creep down each time the dialog is used.
  for (int dpi : {48, 72, 96, 100, 150, 200, 300, 384}) {
    EXPECT_EQ(ImageOptionDialog::PercentToDpi(ImageOptionDialog::DpiToPercent(dpi)), dpi) << dpi;
  }
  EXPECT_EQ(ImageOptionDialog::DpiToPercent(48), 50);
  EXPECT_EQ(ImageOptionDialog::PercentToDpi(50), 48);
  EXPECT_EQ(ImageOptionDialog::PercentToDpi(400), 384);
  // 10 dpi would be about 10 %, below the slider's lower end.
  ImageOptionDialog dialog(10);
  EXPECT_EQ(dialog.findChild<QSlider*>(IdName(1097))->value(), 50);  // the slider stops at 50 %
}

TEST_F(MainWindowTest, HelpMenuMarksOnlyTheCurrentLanguage) {
  // Set before the window is built, so that the window starts in this language.
  SetCurrentUiLanguage(1031);
  MainWindow& window = Window();
  window.OnHelpMenu();
  auto* menu = window.findChild<QMenu*>(IdName(186));
  ASSERT_NE(menu, nullptr);
  auto* languages = menu->findChild<QMenu*>(QStringLiteral("languageMenu"));
  ASSERT_NE(languages, nullptr);
  // All ticked entries are collected, so a second tick left on another language fails the
  // comparison as well.
  QStringList checked;
  for (QAction* action : languages->actions()) {
    if (action->isChecked()) checked.append(action->text());
  }
  EXPECT_EQ(checked, QStringList{QStringLiteral("Deutsch")});
  // OnHelpMenu returned with the menu still open, so the test has to close it itself.
  menu->close();
}

TEST_F(MainWindowTest, LanguageSwitchStoresAndRestartsOnlyWhenAsked) {
  MainWindow& window = Window();
  window.show();
  ui_.messageAnswer = UiServices::kCancel;
  window.SwitchLanguage(2070);
  // The choice is stored even though the restart is declined; it can then take effect at the next
  // start.
  EXPECT_EQ(ReadSettingString(u"Language"), u"2070");
  EXPECT_EQ(ui_.messages.back().text, Tr(503));
  // Gives a close that was merely queued the chance to run, so that the visible window checked
  // next really means no restart was begun.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(ui_.restarts, 0);

  ui_.messageAnswer = UiServices::kOk;
  window.SwitchLanguage(1036);
  EXPECT_EQ(ReadSettingString(u"Language"), u"1036");
  ASSERT_TRUE(WaitFor([&] { return !window.isVisible(); }, 10000));
  EXPECT_EQ(ui_.restarts, 1);
}

TEST_F(MainWindowTest, OpenFolderChecksTheFolder) {
  MainWindow& window = Window();
  window.OnOpenFolder();
  ASSERT_EQ(ui_.urls.size(), 1);
  EXPECT_EQ(ui_.urls[0].toLocalFile(), Q(out()));
  Find<QLineEdit>(window, kIdOutputFolder)->setText(Q(files_ / "gone"));
  window.OnOpenFolder();
  // The count is still 1: a missing folder brings up the message and opens nothing.
  EXPECT_EQ(ui_.urls.size(), 1);
  EXPECT_EQ(ui_.messages.back().text, Tr(423));
  ui_.folderToChoose = Q(files_.path());
  window.OnBrowseFolder();
  EXPECT_EQ(Find<QLineEdit>(window, kIdOutputFolder)->text(), Q(files_.path()));
  // A folder picked by browsing is stored at once, without a conversion or a restart.
  EXPECT_EQ(QString::fromStdU16String(ReadSettingString(u"OutputDir")), Q(files_.path()));
}

TEST(FileListLinks, LinkRuleAndTooltipFitting) {
  // Formats and status words share the Status column with output names, so the rule must tell them
  // apart. A dot alone does not make a link, as "Waiting..." shows, and neither does a longer
  // reason after "Failed:".
  for (const char* word :
       {"docx", "pptx", "xlsx", "csv", "txt", "epub", "Html", "image", "doc", "rtf", "Waiting...",
        "Skipped", "Failed", "Converting...", "", "Failed: folder is read-only", "Cancelled"}) {
    EXPECT_FALSE(FileListView::IsLinkText(QString::fromLatin1(word))) << word;
  }
  EXPECT_TRUE(FileListView::IsLinkText(QStringLiteral("report.docx")));
  const QString hundred = QString(90, u'a') + QStringLiteral("0123456789");
  const QString fitted = FileListView::FitTooltip(hundred);
  // The middle is cut and both ends stay, which keeps a file's ending readable: 66 characters,
  // three dots and the last 10 make 79. A text of 80 is already shortened, to the same 79.
  EXPECT_EQ(fitted.size(), 79);
  EXPECT_EQ(fitted, QString(66, u'a') + QStringLiteral("...") + QStringLiteral("0123456789"));
  EXPECT_EQ(FileListView::FitTooltip(QString(80, u'b')).size(), 79);
}

}  // namespace
