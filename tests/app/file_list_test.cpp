// The file list's keys, context menu, lock tooltip and link cursor, driven by synthetic events.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>

#include "app/batch_summary_dialog.h"
#include "app/control_ids.h"
#include "app/file_list.h"
#include "app/string_table.h"
#include "app_test_support.h"

namespace {

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

class FileListTest : public AppTest {
 protected:
  FileListView& ListWith(int files, int locked = 0) {
    WriteTextPdf(files_ / "open.pdf");
    WriteTextPdf(files_ / "locked.pdf", 1, "pw");
    QStringList paths;
    for (int i = 0; i < files; ++i) paths.append(Q(files_ / "open.pdf"));
    for (int i = 0; i < locked; ++i) paths.append(Q(files_ / "locked.pdf"));
    ui_.onDialog = [](QDialog&) { return UiServices::kCancel; };
    MainWindow& window = Window();
    window.show();
    window.ImportFiles(paths);
    return *window.FileList();
  }

  void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&widget, &press);
  }

  // The enabled state of the context menu's three items.
  std::vector<bool> ContextMenuItems(FileListView& list) {
    QMenu menu;
    list.FillContextMenu(menu);
    std::vector<bool> enabled;
    for (QAction* action : menu.actions()) enabled.push_back(action->isEnabled());
    return enabled;
  }
};

TEST_F(FileListTest, UpAndDownStopAtTheEndsAndCtrlASelectsAll) {
  FileListView& list = ListWith(3);
  ASSERT_EQ(list.SelectedRows(), QList<int>{0});
  // The keys move the rows while the pointer is over the list.
  QCursor::setPos(list.mapToGlobal(list.rect().center()));
  Key(list, Qt::Key_Up);
  EXPECT_EQ(list.SelectedRows(), QList<int>{0});
  Key(list, Qt::Key_Down);
  Key(list, Qt::Key_Down);
  EXPECT_EQ(list.SelectedRows(), QList<int>{2});
  Key(list, Qt::Key_Down);
  EXPECT_EQ(list.SelectedRows(), QList<int>{2});
  Key(list, Qt::Key_Up);
  EXPECT_EQ(list.SelectedRows(), QList<int>{1});
  Key(list, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(list.SelectedRows(), (QList<int>{0, 1, 2}));
  // Several rows: no page range for all of them at once.
  EXPECT_FALSE(window_->findChild<QWidget*>(IdName(kIdPageRange))->isEnabled());
}

TEST_F(FileListTest, InputPasswordOnlyForOneLockedRow) {
  FileListView& list = ListWith(1, 1);
  list.SelectOnly(1);
  EXPECT_EQ(ContextMenuItems(list), (std::vector<bool>{true, true, true}));
  list.SelectOnly(0);
  EXPECT_EQ(ContextMenuItems(list), (std::vector<bool>{true, true, false}));
  list.selectAll();
  EXPECT_EQ(ContextMenuItems(list), (std::vector<bool>{true, true, false}));
}

TEST_F(FileListTest, EscapeAndEnterNeverCloseTheWindow) {
  ListWith(1);
  Key(*window_, Qt::Key_Escape);
  Key(*window_, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window_->isVisible());
}

}  // namespace

namespace {

// A failed row turns red and a row that lost pages the warning colour; the Status tooltip shows
// the whole sentence under the output name; the summary at the end of a batch lists them.
TEST_F(FileListTest, RowsThatFailedOrLostPagesShowTheirSentence) {
  FileListView& list = ListWith(3);
  // The batch reaches the window through its batch interface.
  BatchWindow& window = *window_;
  const WString failed = u"\"/in/open.pdf\" is damaged or is not a PDF file.";
  const WString lost = u"2 pages could not be read and are empty.";
  window.ShowRowNote(1, RowNoteKind::kError, failed);
  window.ShowRowNote(2, RowNoteKind::kWarning, lost);
  window.ShowRowNote(3, RowNoteKind::kNone, {});
  EXPECT_EQ(list.StatusNoteKind(0), 2);
  EXPECT_EQ(list.StatusNoteKind(1), 1);
  EXPECT_EQ(list.StatusNoteKind(2), 0);
  const QColor red = list.item(0, 4)->foreground().color();
  const QColor amber = list.item(1, 4)->foreground().color();
  EXPECT_GT(red.red(), 150);
  EXPECT_EQ(red.green(), 0);
  EXPECT_NE(amber, red);
  EXPECT_NE(amber, list.item(2, 4)->foreground().color());
  // The colour stays when the batch rewrites the row's text.
  list.SetCell(0, 4, QStringLiteral("Failed"));
  EXPECT_EQ(list.item(0, 4)->foreground().color(), red);

  // The tooltip of the Status cell carries the sentence whole, however long.
  list.scrollToTop();
  const QRect cell = list.visualItemRect(list.item(0, 4));
  QHelpEvent help(QEvent::ToolTip, cell.center(), list.viewport()->mapToGlobal(cell.center()));
  QCoreApplication::sendEvent(list.viewport(), &help);
  EXPECT_TRUE(QToolTip::text().contains(QString::fromStdU16String(failed)))
      << QToolTip::text().toStdString();
  QToolTip::hideText();

  // The summary at the end lists each row with its status and, under it, its sentence.
  QString rowsText;
  ui_.onDialog = [&](QDialog& dialog) {
    if (auto* summary = qobject_cast<BatchSummaryDialog*>(&dialog)) rowsText = summary->RowsText();
    return UiServices::kOk;
  };
  BatchSummary summary;
  summary.rows = {
      {1, u"/in/open.pdf", RowNoteKind::kError, failed, kStatusFailed, u"Failed: file is damaged"},
      {2, u"/in/open.pdf", RowNoteKind::kWarning, lost, kStatusDone, u"open.docx"}};
  window.ShowBatchSummary(summary);
  EXPECT_EQ(ui_.dialogs, QStringList{IdName(249)});
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(rowsText.contains(QStringLiteral("open.pdf")));
  EXPECT_TRUE(rowsText.contains(QStringLiteral("Failed: file is damaged")));
  EXPECT_TRUE(rowsText.contains(QString::fromStdU16String(failed)));
  EXPECT_TRUE(rowsText.contains(QString::fromStdU16String(lost)));
}

}  // namespace
