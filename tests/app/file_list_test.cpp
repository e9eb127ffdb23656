// The file list's keys, context menu, lock tooltip and link cursor, driven by synthetic events.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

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
