// The end of a batch in English and German, written into the screenshot folder for a person to
// look at: the one summary (a converted file, a file the read-only output folder refused, a file
// without text with its advice) and the window's list with the failed row's short cause.
#include <QDialog>
#include <QFontMetrics>
#include <QTextBrowser>

#include "app/batch_summary_dialog.h"
#include "app/core/job_reasons.h"
#include "app/file_list.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "app_test_support.h"
#include "foundation/text.h"

#include <cerrno>
#include <fstream>

namespace {

// Answers each file by its name: "readonly" fails as a read-only output folder does, "scan" is
// converted without text, the rest are converted.
class NamedOutcomeDriver final : public JobDriver {
 public:
  JobOutcome ConvertJob(const CConversionJob& job, JobControl& control) override {
    const std::string source = WideToUtf8(job.sourcePath);
    if (source.find("readonly") != std::string::npos) {
      const WString folder = job.outputPath.substr(0, job.outputPath.rfind(u'/'));
      return {kConvertFailed, {}, OutputFolderReason(folder, EROFS)};
    }
    if (source.find("scan") != std::string::npos) control.AddNoTextFile(job.sourcePath);
    std::ofstream(WideToUtf8(job.outputPath)) << "output";
    return {kConvertDone, job.outputPath};
  }
};

class SummaryScreenshotTest : public AppTest {
 protected:
  void TearDown() override {
    SetCurrentUiLanguage(1033);
    LoadUiStrings(1033);
    AppTest::TearDown();
  }
};

TEST_F(SummaryScreenshotTest, SummaryAndFailedRowInEnglishAndGerman) {
  for (const char* name : {"report.pdf", "readonly.pdf", "scan.pdf"}) WriteTextPdf(files_ / name);
  for (int language : {1033, 1031}) {
    SetCurrentUiLanguage(language);
    LoadUiStrings(language);
    MainWindow& window = Window([] { return std::make_unique<NamedOutcomeDriver>(); });
    window.show();
    window.ImportFiles({QString::fromStdString((files_ / "report.pdf").string()),
                        QString::fromStdString((files_ / "readonly.pdf").string()),
                        QString::fromStdString((files_ / "scan.pdf").string())});
    QString rows;
    ui_.onDialog = [&](QDialog& dialog) {
      if (auto* summary = qobject_cast<BatchSummaryDialog*>(&dialog)) {
        rows = summary->RowsText();
        dialog.adjustSize();
        dialog.show();
        EXPECT_TRUE(dialog.grab().save(ScreenshotFolder() +
                                       QStringLiteral("/batch_summary_%1.png").arg(language)));
        dialog.hide();
      }
      return UiServices::kOk;
    };
    window.OnConvert();
    ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));
    const QString failed = Tr(418) + QStringLiteral(": ") + Tr("cause.readonly");
    EXPECT_EQ(window.FileList()->CellText(1, 4), failed);
    // The Status column widens for the cause, taking room from the file names: the English one
    // reads whole; the longer German one as far as the names can give.
    const QFontMetrics metrics(window.FileList()->item(1, 4)->font());
    const int statusWidth = window.FileList()->columnWidth(4);
    if (language == 1033)
      EXPECT_GE(statusWidth, metrics.horizontalAdvance(failed));
    else
      EXPECT_GT(statusWidth, window.FileList()->viewport()->width() * 40 / 100);
    EXPECT_TRUE(rows.contains(failed)) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("read-only"))) << rows.toStdString();
    window.FileList()->SelectOnly(1);
    EXPECT_TRUE(window.grab().save(ScreenshotFolder() +
                                   QStringLiteral("/failed_row_%1.png").arg(language)));
    ui_.dialogs.clear();
  }
}

}  // namespace
