// Pictures of the window in everyday use, in English and in Chinese at one and two times the
// size, written into the screenshot folder for a person to look at: the window with a list of
// files, the preview zoomed in with its level shown, a recognised file converting with its
// progress figures, and the update panel without an update address.
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/control_ids.h"
#include "app/preview_pane.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "app/update_dialog.h"
#include "app_test_support.h"

namespace {

// Converts nothing: reports the file as three quarters done and waits to be cancelled, so the
// window shows a conversion in progress for as long as the picture takes.
class HalfwayDriver final : public JobDriver {
 public:
  JobOutcome ConvertJob(const CConversionJob& job, JobControl& control) override {
    for (;;) {
      if (control.CheckCancel()) return {kConvertCancelled, {}};
      control.ReportProgress(job.row, 0.75f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

void Save(QWidget& widget, const QString& name, int language) {
  for (int scale : {1, 2}) {
    QImage picture(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    widget.render(&picture);
    const QString path =
        ScreenshotFolder() + QStringLiteral("/%1_%2_x%3.png").arg(name).arg(language).arg(scale);
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
  }
}

class EverydayScreenshotTest : public AppTest {
 protected:
  void TearDown() override {
    SetCurrentUiLanguage(1033);
    LoadUiStrings(1033);
    AppTest::TearDown();
  }
};

TEST_F(EverydayScreenshotTest, ListZoomProgressAndUpdatePanel) {
  for (const char* name : {"report.pdf", "scan.pdf", "letter.pdf"}) {
    WriteTextPdf(files_ / name, 4);
  }
  for (int language : {1033, 2052}) {
    SetCurrentUiLanguage(language);
    LoadUiStrings(language);
    MainWindow& window = Window([] { return std::make_unique<HalfwayDriver>(); });
    window.show();
    window.ImportFiles({QString::fromStdString((files_ / "report.pdf").string()),
                        QString::fromStdString((files_ / "scan.pdf").string()),
                        QString::fromStdString((files_ / "letter.pdf").string())});
    Save(window, QStringLiteral("everyday_list"), language);
    // The keyboard focus on a drawn button shows as a frame around it.
    window.activateWindow();
    QWidget* ocrOption = window.findChild<QWidget*>(IdName(kIdOcrOption));
    ocrOption->setFocus();
    if (WaitFor([&] { return ocrOption->hasFocus(); }, 2000)) {
      Save(window, QStringLiteral("everyday_focus"), language);
    }

    // Zoomed in twice from the fitted width about the page's first line: the level beside the
    // zoom buttons follows.
    PreviewPane& pane = *window.Preview();
    pane.ZoomByAbout(2 * PreviewPane::kZoomStep, QPoint(60, 60));
    auto* level = window.findChild<QLabel*>(IdName(kIdZoomLevel));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text(), QString::number(pane.ZoomPercent()) + u'%');
    Save(window, QStringLiteral("everyday_zoom"), language);

    // The second file is recognised: its row converts and the caption counts its pages.
    window.Entries().FindByNumber(1)->Options().ocr = true;
    window.Entries().FindByNumber(2)->Options().ocr = true;
    window.OnConvert();
    auto* process = window.findChild<QLabel*>(IdName(kIdProcessLabel));
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(WaitFor(
        [&] {
          return process->text().contains(QStringLiteral("75%")) ||
                 process->text().contains(QStringLiteral("25%"));
        },
        20000))
        << process->text().toStdString();
    EXPECT_TRUE(process->text().contains(QStringLiteral("3")));
    Save(window, QStringLiteral("everyday_progress"), language);
    window.OnCancelConvert();
    ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));

    window.OnCheckForUpdate();
    UpdateDialog* update = window.UpdateWindow();
    ASSERT_TRUE(update->isVisible());
    Save(*update, QStringLiteral("everyday_update"), language);
    update->hide();
  }
}

}  // namespace
