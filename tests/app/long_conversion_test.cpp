// A long document converted from the window: the window keeps handling events, the progress
// bar moves, and Cancel stops the job without leaving a half-written output behind.
#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>

#include "app/control_ids.h"
#include "app/file_list.h"
#include "app/string_table.h"
#include "app_test_support.h"
#include "support/temp_dir.h"

namespace {

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

class LongConversionTest : public AppTest {
 protected:
  std::filesystem::path LongPdf() {
    const std::filesystem::path samples = SamplesDir();
    std::filesystem::path path = !samples.empty() ? samples / "long.pdf" : files_ / "none";
    if (!std::filesystem::exists(path)) {
      // No sample here: a 50-page document of our own.
      path = files_ / "long.pdf";
      WriteTextPdf(path, 50);
    }
    return path;
  }
};

TEST_F(LongConversionTest, ProgressMovesAndTheWindowStaysResponsive) {
  MainWindow& window = Window();
  window.ImportFiles({Q(LongPdf())});
  auto* bar = window.findChild<QProgressBar*>(IdName(kIdProgress));
  int timerTicks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&timerTicks] { ++timerTicks; });
  ticker.start(5);
  int highest = 0;
  window.OnConvert();
  ASSERT_TRUE(WaitFor([&] {
    if (window.IsConverting()) highest = std::max(highest, bar->value());
    return !window.IsConverting();
  }));
  EXPECT_GT(highest, 0);
  EXPECT_GT(timerTicks, 0);  // the event loop ran while the worker converted
  EXPECT_EQ(window.FileList()->CellText(0, 4), QStringLiteral("long.docx"));
  EXPECT_TRUE(std::filesystem::is_regular_file(out() / "long.docx"));
  // For checking the document with other readers by hand.
  if (const char* keep = std::getenv("BREVIK_KEEP_OUTPUT")) {
    std::filesystem::copy_file(out() / "long.docx", std::filesystem::path(keep) / "long.docx",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

TEST_F(LongConversionTest, CancelStopsTheJobAndLeavesNoOutput) {
  MainWindow& window = Window();
  window.ImportFiles({Q(LongPdf())});
  auto* bar = window.findChild<QProgressBar*>(IdName(kIdProgress));
  window.OnConvert();
  // Cancel once the first pages are through.
  ASSERT_TRUE(WaitFor([&] { return !window.IsConverting() || bar->value() >= 5; }));
  window.OnCancelConvert();
  ASSERT_TRUE(WaitFor([&] { return !window.IsConverting(); }));
  const QString status = window.FileList()->CellText(0, 4);
  if (status == QStringLiteral("long.docx"))
    GTEST_SKIP() << "the job finished before the cancel arrived";
  EXPECT_EQ(status, QStringLiteral("Cancelled"));
  for (const auto& item : std::filesystem::directory_iterator(out())) {
    ADD_FAILURE() << "left behind: " << item.path();
  }
}

}  // namespace
