// Pictures of the window and of every dialog, written into the build folder for a person to
// look at (BREVIK_SCREENSHOTS, else screenshots/ beside the test program).
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "app/batch_summary_dialog.h"
#include "app/file_list.h"
#include "app/notice_dialogs.h"
#include "app/option_dialogs.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "app_test_support.h"

namespace {

// Shows widgets one at a time, grabs them into pixmaps and saves them as PNG files in
// ScreenshotFolder(). The tests fail when a picture is null, has the wrong width or cannot be
// saved; how it looks is left to the person viewing it. Dialogs go through Shoot, while the main
// window is grabbed in place because its state changes between pictures. The current language and
// its texts outlast a single test, so the language test puts them back to English.
void Shoot(QWidget& widget, const QString& name) {
  widget.adjustSize();
  widget.show();
  const QPixmap picture = widget.grab();
  // EXPECT rather than ASSERT, so one failed dialog does not keep the rest from being pictured.
  EXPECT_FALSE(picture.isNull()) << name.toStdString();
  const QString path = ScreenshotFolder() + u'/' + name + QStringLiteral(".png");
  EXPECT_TRUE(picture.save(path)) << path.toStdString();
  widget.hide();
}

class ScreenshotTest : public AppTest {};

TEST_F(ScreenshotTest, MainWindowEmptyAndWithFiles) {
  MainWindow& window = Window();
  window.show();
  const QPixmap empty = window.grab();
  ASSERT_FALSE(empty.isNull());
  // A pixmap's width counts device pixels, so this holds at a device pixel ratio of 1.
  EXPECT_EQ(empty.width(), MainWindow::kInitialWidth);
  EXPECT_TRUE(empty.save(ScreenshotFolder() + QStringLiteral("/main_window_empty.png")));

  WriteTextPdf(files_ / "report.pdf", 3);
  WriteTextPdf(files_ / "locked.pdf", 1, "secret");
  window.ImportFiles({QString::fromStdString((files_ / "report.pdf").string()),
                      QString::fromStdString((files_ / "locked.pdf").string())});
  EXPECT_TRUE(window.grab().save(ScreenshotFolder() + QStringLiteral("/main_window_files.png")));
}

TEST_F(ScreenshotTest, MainWindowInEveryLanguage) {
  WriteTextPdf(files_ / "report.pdf", 3);
  for (int language : kUiLanguages) {
    // Number and texts are switched together and before Window() is called, so the window is asked
    // for with the new language in place.
    SetCurrentUiLanguage(language);
    LoadUiStrings(language);
    MainWindow& window = Window();
    window.show();
    window.ImportFiles({QString::fromStdString((files_ / "report.pdf").string())});
    EXPECT_TRUE(window.grab().save(ScreenshotFolder() +
                                   QStringLiteral("/main_window_%1.png").arg(language)));
  }
  SetCurrentUiLanguage(1033);
  LoadUiStrings(1033);
}

TEST_F(ScreenshotTest, EveryDialog) {
  ExcelOptionDialog excel(false, SheetOptions{});
  Shoot(excel, "dialog_excel_option");
  ExcelOptionDialog csv(true, SheetOptions{});
  Shoot(csv, "dialog_csv_option");
  EpubOptionDialog epub(true, true, false);
  Shoot(epub, "dialog_epub_option");
  ImageOptionDialog image(96);
  Shoot(image, "dialog_image_option");
  TextOptionDialog text(false, true);
  Shoot(text, "dialog_text_option");
  OcrOptionDialog ocr(true, true, 1, ui_);
  Shoot(ocr, "dialog_ocr_option");
  FontSettingDialog font;
  Shoot(font, "dialog_font_setting");
  PasswordDialog password;
  Shoot(password, "dialog_password");
  EncryptTipDialog encrypt;
  Shoot(encrypt, "dialog_encrypted_notice");
  ModifyTipsDialog modify;
  Shoot(modify, "dialog_modify_tips");
  GridTipsDialog grid(ui_);
  Shoot(grid, "dialog_area_tips");
  FaqDialog faq(ui_, false);
  Shoot(faq, "dialog_faq");
  BatchSummary summary;
  // Both rows are done, yet both files are also in noTextFiles, so the picture shows a batch that
  // converted without finding text.
  summary.rows = {{1, u"/tmp/scan one.pdf", RowNoteKind::kNone, {}, kStatusDone, u"scan one.docx"},
                  {2, u"/tmp/scan two.pdf", RowNoteKind::kNone, {}, kStatusDone, u"scan two.docx"}};
  summary.noTextFiles = {u"/tmp/scan one.pdf", u"/tmp/scan two.pdf"};
  summary.outputFolder = u"/tmp";
  BatchSummaryDialog finished(summary, ui_);
  Shoot(finished, "dialog_conversion_finished");
  AboutDialog about;
  Shoot(about, "dialog_about");
}

}  // namespace
