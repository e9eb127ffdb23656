// The window as a person uses it every day, offscreen: area templates named without an
// extension, the FAQ on request, the list kept across a language restart, the settings a new
// file takes, the typed output folder, missing files, the keys and the wheel on the preview, the
// list growing with the window, the zoom controls and files named on the command line.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QWheelEvent>
#include <filesystem>

#include "app/area_commands.h"
#include "app/command_line.h"
#include "app/control_ids.h"
#include "app/convert_figures.h"
#include "app/core/format_names.h"
#include "app/file_list.h"
#include "app/list_handover.h"
#include "app/notice_dialogs.h"
#include "app/pdf_preview.h"
#include "app/preview_pane.h"
#include "app/preview_sessions.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "app_test_support.h"
#include "controls/hyper_link.h"
#include "foundation/settings.h"

namespace {

// Runs the main window through daily tasks and reads the outcome back from its entries, list
// cells, labels and settings. Window() supplies the window and WindowWith also shows it and
// imports files; the tests then call its handlers, click its controls or send it events. The ui_
// object answers messages, dialogs and restarts and records them, so a test sets its answers
// before the action and clears old messages where only new ones count. Entries are numbered from 1
// and list rows from 0: entry 2 is row 1.
QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Finds a child at any depth by the object name made from its id. The result is null when there is
// no such child or it is not a W.
template <typename W = QWidget>
W* Find(MainWindow& window, int id) {
  return window.findChild<W*>(IdName(id));
}

// Sends a key press without a release, straight to the target, so the target needs no keyboard
// focus.
void Key(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(&target, &press);
}

class EverydayWindowTest : public AppTest {
 protected:
  // Language and strings are shared by the whole process, and a test may leave them in Chinese;
  // they go back to 1033 before the base class cleans up.
  void TearDown() override {
    SetCurrentUiLanguage(1033);
    LoadUiStrings(1033);
    AppTest::TearDown();
  }
  MainWindow& WindowWith(const QStringList& paths) {
    MainWindow& window = Window();
    window.show();
    window.ImportFiles(paths);
    return window;
  }
  QString Pdf(const char* name, int pages = 1) {
    WriteTextPdf(files_ / name, pages);
    return Q(files_ / name);
  }
  // Looks at the first entry and does not check for null, so a file must have been imported and
  // have its preview before this is called.
  float ScrollY(MainWindow& window) {
    return window.Previews().Find(window.Entries().FindByNumber(1))->Stack().ScrollY();
  }
};

TEST_F(EverydayWindowTest, TemplateNamedWithoutExtensionIsSavedWhereLoadFindsIt) {
  MainWindow& window = WindowWith({Pdf("table.pdf")});
  const QString typed = Q(files_ / "first-table");
  for (bool currentPage : {true, false}) {
    // The first argument tells saving from loading. The same hook serves both, so it is set anew
    // before each command.
    window.chooseAreaTemplatePath = [&](bool save, bool) {
      EXPECT_TRUE(save);
      return typed;
    };
    window.OnAreaCommand(currentPage ? kCmdSaveTemplateCurrent : kCmdSaveTemplateAll);
    // What the load dialog, filtered by the kind's extension, lists.
    const QString pattern = currentPage ? QStringLiteral("*.vqsp") : QStringLiteral("*.vqap");
    const QStringList listed = QDir(Q(files_.path())).entryList({pattern}, QDir::Files);
    // Dropping the star from the pattern leaves the extension, so the name expected is
    // first-table.vqsp or first-table.vqap.
    ASSERT_EQ(listed, QStringList{QStringLiteral("first-table") + pattern.mid(1)});
    window.chooseAreaTemplatePath = [&](bool save, bool) {
      EXPECT_FALSE(save);
      return Q(files_.path()) + u'/' + listed.front();
    };
    // Messages from the save are dropped so that the check below speaks for the load alone.
    ui_.messages.clear();
    window.OnAreaCommand(currentPage ? kCmdLoadTemplateCurrent : kCmdLoadTemplateAll);
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front().text.toStdString();
  }
  // Neither save may leave a file under the bare name as typed.
  EXPECT_FALSE(std::filesystem::exists(files_ / "first-table"));
}

TEST_F(EverydayWindowTest, TemplateExtensionIsAddedOnlyWhenMissing) {
  // Just the template extensions count, in either case: KEPT.VQAP stays as it is, while .2024 is
  // taken as part of the name and gets .vqsp added.
  const struct {
    const char* typed;
    bool currentPage;
    const char* saved;
  } cases[] = {{"/t/first-table", true, "/t/first-table.vqsp"},
               {"/t/first-table", false, "/t/first-table.vqap"},
               {"/t/kept.vqsp", true, "/t/kept.vqsp"},
               {"/t/KEPT.VQAP", false, "/t/KEPT.VQAP"},
               {"/t/table.2024", true, "/t/table.2024.vqsp"},
               {"", true, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(WithAreaTemplateExtension(QString::fromUtf8(c.typed), c.currentPage),
              QString::fromUtf8(c.saved))
        << c.typed;
  }
}

TEST_F(EverydayWindowTest, HelpMenuShowsTheFaqWithItsHelpPageAsText) {
  MainWindow& window = Window();
  window.show();
  window.OnHelpMenu();
  auto* menu = window.findChild<QMenu*>(IdName(186));
  ASSERT_NE(menu, nullptr);
  QAction* faq = menu->findChild<QAction*>(IdName(kCmdShowFaq));
  ASSERT_NE(faq, nullptr);
  EXPECT_EQ(faq->text(), Tr("menu.faq"));
  QString homeText;
  QString onceNote;
  // Starts as true so that the check at the end can pass only if the dialog really ran and the
  // note was found hidden.
  bool onceShown = true;
  // Called in place of showing the dialog; the texts are copied out here, while the dialog surely
  // exists.
  ui_.onDialog = [&](QDialog& dialog) {
    homeText = dialog.findChild<HyperLink*>(IdName(1177))->Text();
    // isHidden asks about the label itself; isVisible would also be false just because the dialog
    // is not on the screen.
    onceShown = !dialog.findChild<QLabel*>(IdName(1176))->isHidden();
    return UiServices::kOk;
  };
  faq->trigger();
  menu->close();
  EXPECT_EQ(ui_.dialogs, QStringList{IdName(274)});
  // The shipped help page is named, not shown as a file address; the once-only note is not
  // shown when the user asked for the questions.
  EXPECT_EQ(homeText, Tr("faq.helppage"));
  EXPECT_FALSE(homeText.contains(QStringLiteral("file:")));
  EXPECT_FALSE(onceShown);
}

TEST_F(EverydayWindowTest, LanguageRestartKeepsTheFileList) {
  MainWindow& window = WindowWith({Pdf("first.pdf", 3), Pdf("second.pdf", 5)});
  // The second entry gets settings that differ from those a new file has, so that a list restored
  // with plain defaults would be noticed. The first entry is left alone to show that the settings
  // do not spill over.
  CFileEntry& second = *window.Entries().FindByNumber(2);
  second.Options().format = kFormatJpeg;
  second.Options().imageDpi = 150;
  second.Options().ocr = true;
  second.SetPageRange(u"2-4");
  ui_.messageAnswer = UiServices::kOk;
  window.SwitchLanguage(2052);
  // The question says what is kept and what is not.
  EXPECT_TRUE(ui_.messages.back().text.contains(Tr("language.keepsList")));
  // The restart may come after SwitchLanguage has returned, so the test waits for it.
  ASSERT_TRUE(WaitFor([&] { return ui_.restarts == 1; }, 10000));
  ASSERT_EQ(ui_.restartArguments.size(), 2);
  EXPECT_EQ(ui_.restartArguments[0], QString::fromLatin1(kRestoreListSwitch));
  const QString listPath = ui_.restartArguments[1];
  // The list names the user's files, so neither the group nor others may read it.
  EXPECT_EQ(QFile(listPath).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

  // The next start, in Chinese.
  SetCurrentUiLanguage(2052);
  LoadUiStrings(2052);
  // The very arguments given to the restart are parsed, so writing and reading of the switch are
  // tested against each other.
  const StartArguments start = ParseStartArguments(ui_.restartArguments);
  EXPECT_EQ(start.restoreList, listPath);
  MainWindow& next = Window();
  next.show();
  next.RestoreHandedOverList(start.restoreList);
  // The list is used once: restoring it also removes its file.
  EXPECT_FALSE(QFile::exists(listPath));
  ASSERT_EQ(next.Entries().Count(), 2);
  const CFileEntry& first = *next.Entries().FindByNumber(1);
  const CFileEntry& restored = *next.Entries().FindByNumber(2);
  EXPECT_EQ(first.SourcePath(), (files_ / "first.pdf").u16string());
  EXPECT_EQ(first.Options().format, kFormatDocx);
  EXPECT_EQ(QString::fromStdU16String(first.PageRange()), Tr(447));  // all pages, in Chinese
  EXPECT_EQ(restored.Options().format, kFormatJpeg);
  EXPECT_EQ(restored.Options().imageDpi, 150);
  EXPECT_TRUE(restored.Options().ocr);
  EXPECT_EQ(restored.PageRange(), u"2-4");
  // Row 1 is entry 2; its format name must be the one of the language now in use.
  EXPECT_EQ(next.FileList()->CellText(1, 4), QString::fromStdU16String(GetFormatName(kFormatJpeg)));
  EXPECT_EQ(next.FileList()->CellText(1, 3), Tr(448));
}

TEST_F(EverydayWindowTest, RestoreSwitchNeitherReadsNorRemovesAFileThatIsNotAHandedOverList) {
  // A user's own file named after the switch by mistake stays where it is.
  const QString userFile = Pdf("thesis.pdf");
  // Restoring a real list removes its file, so a file that is no list must be recognised before
  // anything is deleted.
  EXPECT_TRUE(TakeHandedOverList(userFile).empty());
  EXPECT_TRUE(QFile::exists(userFile));
}

TEST_F(EverydayWindowTest, NewFileTakesTheFormatAppliedToAll) {
  MainWindow& window = WindowWith({Pdf("first.pdf")});
  // The test rests on this box being checked from the start.
  ASSERT_TRUE(Find<QAbstractButton>(window, kIdApplyToAll)->isChecked());
  auto* formats = Find<QComboBox>(window, kIdFormatList);
  // Looked up by the format's value, so neither the order of the list nor its language matters.
  const int jpeg = formats->findData(static_cast<int>(kFormatJpeg));
  ASSERT_GE(jpeg, 0);
  formats->setCurrentIndex(jpeg);
  // Setting the index from code does not count as a choice by the user, so the handler is called
  // by hand.
  window.OnFormatChange(jpeg);
  window.ImportFiles({Pdf("added.pdf")});
  ASSERT_EQ(window.Entries().Count(), 2);
  EXPECT_EQ(window.Entries().FindByNumber(2)->Options().format, kFormatJpeg);
  EXPECT_EQ(window.FileList()->CellText(1, 4),
            QString::fromStdU16String(GetFormatName(kFormatJpeg)));

  // Without "apply to all" a new file starts as Word.
  Find<QAbstractButton>(window, kIdApplyToAll)->click();
  window.ImportFiles({Pdf("third.pdf")});
  EXPECT_EQ(window.Entries().FindByNumber(3)->Options().format, kFormatDocx);
}

TEST_F(EverydayWindowTest, TypedOutputFolderIsRemembered) {
  MainWindow& window = Window();
  window.show();
  auto* folder = Find<QLineEdit>(window, kIdOutputFolder);
  folder->setFocus();
  folder->setText(Q(files_.path()));
  // setText does not end the editing, so the signal that follows Enter or a lost focus is sent by
  // hand.
  emit folder->editingFinished();
  EXPECT_EQ(QString::fromStdU16String(ReadSettingString(u"OutputDir")), Q(files_.path()));
  // The next start shows it.
  MainWindow& next = Window();
  EXPECT_EQ(Find<QLineEdit>(next, kIdOutputFolder)->text(), Q(files_.path()));
}

TEST_F(EverydayWindowTest, FileDeletedFromDiskIsMarkedAndToldAtConvert) {
  MainWindow& window = WindowWith({Pdf("stays.pdf"), Pdf("goes.pdf")});
  FileListView& list = *window.FileList();
  EXPECT_FALSE(list.IsRowMissing(1));
  std::filesystem::remove(files_ / "goes.pdf");
  // The window finds out about the missing file by itself some time after the removal, hence the
  // wait.
  ASSERT_TRUE(WaitFor([&] { return list.IsRowMissing(1); }, 10000));
  EXPECT_FALSE(list.IsRowMissing(0));
  // Leaves the message from the conversion as the first one.
  ui_.messages.clear();
  window.OnConvert();
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_TRUE(ui_.messages.front().text.startsWith(Tr("convert.missing")));
  EXPECT_TRUE(ui_.messages.front().text.contains(QStringLiteral("goes.pdf")));
  EXPECT_FALSE(ui_.messages.front().text.contains(QStringLiteral("stays.pdf")));
  // The file that is still there may be converting; that must be over before the other one is put
  // back.
  ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));
  // The file back in its place: the mark goes.
  WriteTextPdf(files_ / "goes.pdf");
  ASSERT_TRUE(WaitFor([&] { return !list.IsRowMissing(1); }, 10000));
}

TEST_F(EverydayWindowTest, UpAndDownScrollThePreviewWhenThePointerIsOutsideTheList) {
  MainWindow& window = WindowWith({Pdf("long.pdf", 4)});
  FileListView& list = *window.FileList();
  CPDFPreview* preview = window.Preview()->Preview();
  // The keys below are all sent to the list. The place of the pointer decides whether they scroll
  // the preview or move the selection, so it is set here.
  QCursor::setPos(preview->mapToGlobal(preview->rect().center()));
  ASSERT_EQ(ScrollY(window), 0.0f);
  Key(list, Qt::Key_Down);
  EXPECT_NEAR(ScrollY(window), 30.0f, 0.01f);  // one line of the view
  // Down again to 60 and back up to 30: a step up undoes a step down.
  Key(list, Qt::Key_Down);
  Key(list, Qt::Key_Up);
  EXPECT_NEAR(ScrollY(window), 30.0f, 0.01f);
  Key(list, Qt::Key_Up);
  Key(list, Qt::Key_Up);  // held at the top
  EXPECT_NEAR(ScrollY(window), 0.0f, 0.01f);
  // The list received five keys and its selection has not moved.
  EXPECT_EQ(list.SelectedRows(), QList<int>{0});

  // Over the list the keys move the rows instead.
  window.ImportFiles({Pdf("other.pdf")});
  list.SelectOnly(0);
  QCursor::setPos(list.mapToGlobal(list.rect().center()));
  Key(list, Qt::Key_Down);
  EXPECT_EQ(list.SelectedRows(), QList<int>{1});
}

TEST_F(EverydayWindowTest, DeleteKeyRemovesTheSelectedRows) {
  MainWindow& window = WindowWith({Pdf("a.pdf"), Pdf("b.pdf"), Pdf("c.pdf")});
  FileListView& list = *window.FileList();
  list.SelectOnly(1);
  Key(list, Qt::Key_Delete);
  ASSERT_EQ(window.Entries().Count(), 2);
  EXPECT_EQ(list.CellText(0, 1), QStringLiteral("a.pdf"));
  EXPECT_EQ(list.CellText(1, 1), QStringLiteral("c.pdf"));
}

TEST_F(EverydayWindowTest, NameTooltipShowsTheFullPath) {
  std::filesystem::create_directories(files_ / "one");
  std::filesystem::create_directories(files_ / "two");
  WriteTextPdf(files_ / "one" / "input.pdf");
  WriteTextPdf(files_ / "two" / "input.pdf");
  MainWindow& window =
      WindowWith({Q(files_ / "one" / "input.pdf"), Q(files_ / "two" / "input.pdf")});
  FileListView& list = *window.FileList();
  // This is a hook that the window fills in; calling it while empty would throw.
  ASSERT_TRUE(list.sourcePathOfRow);
  // The name column shows the same text for both files, so the full path is the one thing that
  // tells them apart.
  EXPECT_EQ(list.CellText(0, 1), list.CellText(1, 1));
  EXPECT_EQ(list.sourcePathOfRow(0), Q(files_ / "one" / "input.pdf"));
  EXPECT_EQ(list.sourcePathOfRow(1), Q(files_ / "two" / "input.pdf"));
}

TEST_F(EverydayWindowTest, FileListTakesTheHeightTheWindowGains) {
  MainWindow& window = WindowWith({Pdf("a.pdf")});
  FileListView& list = *window.FileList();
  QWidget* convert = Find(window, kIdConvert);
  QWidget* folder = Find(window, kIdOutputFolder);
  QWidget* formats = Find(window, kIdFormatList);
  // Heights and places are taken before the resize, so the checks hold for the gain and not for
  // fixed coordinates.
  const int listHeight = list.height();
  const int folderTop = folder->y();
  const int formatsTop = formats->y();
  const int convertTop = convert->y();
  window.resize(MainWindow::kInitialWidth + 100, MainWindow::kInitialHeight + 200);
  QCoreApplication::processEvents();
  // The list takes all 200 pixels of the added height, so whatever stands below it moves down by
  // the same 200.
  EXPECT_EQ(list.height(), listHeight + 200);
  EXPECT_EQ(folder->y(), folderTop + 200);
  EXPECT_EQ(formats->y(), formatsTop + 200);
  EXPECT_EQ(convert->y(), convertTop);  // above the list: stays
  // The panel keeps its place below the list and inside the window.
  EXPECT_GE(formats->mapTo(&window, QPoint(0, 0)).y(),
            list.mapTo(&window, QPoint(0, list.height())).y());
  EXPECT_LE(Find(window, kIdProgress)->geometry().bottom(), window.height());
  // Back at the first size, the places must be the first ones again: nothing may add up from one
  // resize to the next.
  window.resize(MainWindow::kInitialWidth, MainWindow::kInitialHeight);
  QCoreApplication::processEvents();
  EXPECT_EQ(list.height(), listHeight);
  EXPECT_EQ(folder->y(), folderTop);
}

TEST_F(EverydayWindowTest, ZoomLevelIsShownAndFollowsEveryWayOfZooming) {
  MainWindow& window = WindowWith({Pdf("long.pdf", 3)});
  PreviewPane& pane = *window.Preview();
  auto* level = Find<QLabel>(window, kIdZoomLevel);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->text(), QString::number(pane.ZoomPercent()) + u'%');
  const int fitted = pane.ZoomPercent();
  ASSERT_GT(fitted, 0);

  // Ctrl+wheel over the preview zooms in by one step about the pointer.
  CPDFPreview& preview = *pane.Preview();
  const QPointF at(preview.width() / 2.0, 40);
  // An angle of 120 is one notch of an ordinary wheel, and a positive one turns away from the
  // user, which with Ctrl zooms in.
  QWheelEvent wheel(at, preview.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&preview, &wheel);
  const int wheeled = pane.ZoomPercent();
  EXPECT_GT(wheeled, fitted);
  EXPECT_EQ(level->text(), QString::number(wheeled) + u'%');

  // Ctrl+minus zooms out about the centre, back to where the wheel started.
  QShortcut* zoomOut = nullptr;
  for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
    // The shortcut is found by its key and its signal sent by hand, since a real key press would
    // need the window to be active.
    if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_Minus)) zoomOut = shortcut;
  }
  ASSERT_NE(zoomOut, nullptr);
  emit zoomOut->activated();
  // One step out must undo one step in exactly, in whole percent.
  EXPECT_EQ(pane.ZoomPercent(), fitted);

  // Fit page shows a whole page; fit width fills the width again.
  Find<QAbstractButton>(window, kIdFitPage)->click();
  CPageStack& stack = window.Previews().Find(window.Entries().FindByNumber(1))->Stack();
  const PagePoint page = stack.GetPageSize(1);
  const float zoom = stack.Zoom();
  // Page sizes are in points, 72 to the inch, so size * zoom / 72 gives pixels. One pixel is
  // allowed for rounding.
  EXPECT_LE(page.y * zoom / 72.0f, static_cast<float>(pane.ViewRect().height()) + 1.0f);
  // Fitting the whole height needs a smaller zoom than filling the width with this page.
  EXPECT_LT(pane.ZoomPercent(), fitted);
  Find<QAbstractButton>(window, kIdFitWidth)->click();
  EXPECT_EQ(pane.ZoomPercent(), fitted);
  EXPECT_EQ(level->text(), QString::number(fitted) + u'%');
}

TEST_F(EverydayWindowTest, CommandLineAddsPdfFilesAndRefusesOthers) {
  const QString pdf = Pdf("given.pdf");
  WriteTextPdf(files_ / "notes.txt");  // a PDF inside, but not named as one
  const StartArguments start =
      ParseStartArguments({pdf, QStringLiteral("file://") + Q(files_ / "given.pdf"),
                           Q(files_ / "notes.txt"), Q(files_ / "absent.pdf")});
  EXPECT_FALSE(start.showUsage);
  // Parsing keeps all four and merely turns the address into a plain path; the refusal comes
  // later, in the import.
  ASSERT_EQ(start.files.size(), 4);
  EXPECT_EQ(start.files[1], pdf);
  MainWindow& window = Window();
  window.show();
  window.ImportCommandLineFiles(start.files);
  // The same file given in two forms makes two entries, and the two refused ones share a single
  // message.
  EXPECT_EQ(window.Entries().Count(), 2);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.messages[0].text.startsWith(Tr(424)));
  EXPECT_TRUE(ui_.messages[0].text.contains(QStringLiteral("notes.txt")));
  EXPECT_TRUE(ui_.messages[0].text.contains(QStringLiteral("absent.pdf")));
}

TEST_F(EverydayWindowTest, CommandLineSwitches) {
  EXPECT_TRUE(ParseStartArguments({QStringLiteral("--help")}).showUsage);
  EXPECT_TRUE(ParseStartArguments({QStringLiteral("-h")}).showUsage);
  // An unknown switch shows the usage as well and is not taken for a file.
  EXPECT_TRUE(ParseStartArguments({QStringLiteral("--bogus")}).showUsage);
  // After a lone -- a name that begins with a dash is a file.
  const StartArguments dashed =
      ParseStartArguments({QStringLiteral("--"), QStringLiteral("-odd.pdf")});
  EXPECT_FALSE(dashed.showUsage);
  EXPECT_EQ(dashed.files, QStringList{QStringLiteral("-odd.pdf")});
  EXPECT_TRUE(UsageText().contains(QStringLiteral("--help")));
}

TEST_F(EverydayWindowTest, ProgressFiguresFollowTheConvertersFraction) {
  // The percentage covers all files and is cut, not rounded: half of file 2 of 4 is (1 + 0.5) / 4
  // = 37.5, shown as 37. A fraction above 1 counts as 1, so file 1 of 2 stops at 50. The current
  // page is one past the finished ones, 0.5 * 10 = 5 giving page 6, but not beyond the last.
  const struct {
    int file;
    int files;
    float fraction;
    int pages;
    int page;
    int done;
    int percent;
  } cases[] = {
      {1, 1, 0.0f, 4, 1, 0, 0},     // starting
      {1, 1, 0.125f, 4, 1, 1, 12},  // page 1 read, being written
      {1, 1, 0.25f, 4, 2, 1, 25},   // page 1 done
      {2, 4, 0.5f, 10, 6, 5, 37},   // half of the second of four files
      {4, 4, 1.0f, 3, 3, 3, 100},   // all done
      {1, 2, 2.0f, 3, 3, 3, 50},    // held to the file
      {1, 2, 0.5f, 0, 0, 0, 25},    // pages unknown
  };
  for (const auto& c : cases) {
    const ConvertFigures f = ComputeConvertFigures(c.file, c.files, c.fraction, c.pages, false);
    EXPECT_EQ(f.page, c.page) << c.file << " " << c.fraction;
    EXPECT_EQ(f.pagesDone, c.done) << c.file << " " << c.fraction;
    EXPECT_EQ(f.percent, c.percent) << c.file << " " << c.fraction;
  }
  // 0.25 of 12 pages are 3 done, so page 4 is current, and (1 + 0.25) / 5 gives 25%.
  EXPECT_EQ(ConvertFiguresText(ComputeConvertFigures(2, 5, 0.25f, 12, false)),
            QStringLiteral("file 2 of 5, page 4 of 12 - 25%"));
  // With the last argument true the text counts recognised pages, 0.5 * 60 = 30, and names no
  // current page.
  EXPECT_EQ(ConvertFiguresText(ComputeConvertFigures(1, 1, 0.5f, 60, true)),
            QStringLiteral("file 1 of 1, 30 of 60 pages recognised - 50%"));
}

}  // namespace
