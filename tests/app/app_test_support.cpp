/*
 * Gives each app test a fresh start and makes its input files. SetUp redirects the configuration
 * and home folders into a temporary folder before it writes the first setting, then fixes the
 * interface language. Window builds the main window on the fake desktop, WaitFor drives its
 * events, and TearDown destroys it.
 */
#include "app_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdlib>

#include "app/control_ids.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "foundation/settings.h"
#include "support/pdf_fixture.h"

QString ScreenshotFolder() {
  QString folder = qEnvironmentVariable("BREVIK_SCREENSHOTS");
  // Beside the test program, so a run started from a source tree leaves nothing in it.
  if (folder.isEmpty()) {
    folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  }
  QDir().mkpath(folder);
  return folder;
}

void WriteTextPdf(const std::filesystem::path& path, int pages, const std::string& password) {
  PdfFixture pdf;
  for (int i = 0; i < pages; ++i) {
    const int page = pdf.AddPage("BT /F1 14 Tf 72 720 Td (Page " + std::to_string(i + 1) +
                                 " of the test) Tj ET");
    pdf.AddFont(page, "F1");
  }
  PdfEncryption encryption;
  // Without a password the encryption stays at its defaults. With one, the owner password always
  // differs from it: "abc" gives "abc-owner".
  if (!password.empty()) {
    encryption.cipher = PdfCipher::Aes128;
    encryption.userPassword = password;
    encryption.ownerPassword = password + "-owner";
  }
  pdf.Save(path, encryption);
}

void AppTest::SetUp() {
  // Has to come before the first setting is written, or the test would work on the settings of the
  // person running it.
  setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
  setenv("HOME", home_.str().c_str(), 1);
  std::filesystem::create_directories(out());
  WriteSettingString(false, u"OutputDir", out().u16string());
  SetCurrentUiLanguage(1033);
  LoadUiStrings(1033);
}

void AppTest::TearDown() {
  // The window holds a pointer to ui_, so it goes while the fixture's members still exist.
  window_.reset();
  // Queued work of a destroyed window must not run into the next test.
  QCoreApplication::processEvents();
}

MainWindow& AppTest::Window(std::function<std::unique_ptr<JobDriver>()> makeDriver) {
  MainWindowOptions options;
  options.ui = &ui_;
  options.makeDriver = std::move(makeDriver);
  // A second call destroys the earlier window, once the new one is built; references to the
  // earlier one are then invalid.
  window_ = std::make_unique<MainWindow>(options);
  return *window_;
}

bool AppTest::WaitFor(const std::function<bool()>& condition, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  // The condition is tested before the time, so one that already holds succeeds even with a limit
  // of 0.
  while (!condition()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}
