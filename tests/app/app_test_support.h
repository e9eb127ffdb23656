#pragma once
// What the app tests share: a desktop stand-in that answers every question at once, and a
// fixture with fresh settings and home folders and English texts.
#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/ui_services.h"
#include "support/temp_dir.h"

struct ShownMessage {
  QString caption;
  QString text;
};

class FakeUi final : public UiServices {
 public:
  QStringList ChooseOpenFiles(QWidget*, const QString& filter) override {
    filters.append(filter);
    return filesToOpen;
  }
  QString ChooseFolder(QWidget*, const QString&, const QString&) override { return folderToChoose; }
  Answer ShowMessage(QWidget*, const QString& caption, const QString& text, bool) override {
    messages.push_back({caption, text});
    return messageAnswer;
  }
  Answer RunDialog(QDialog& dialog) override {
    dialogs.append(dialog.objectName());
    if (onDialog) return onDialog(dialog);
    return kCancel;
  }
  bool OpenUrl(const QUrl& url) override {
    urls.append(url);
    return true;
  }
  void Restart(const QStringList& arguments) override {
    ++restarts;
    restartArguments = arguments;
  }

  QStringList filesToOpen;
  QString folderToChoose;
  Answer messageAnswer = kOk;
  std::function<Answer(QDialog&)> onDialog;

  QStringList filters;
  std::vector<ShownMessage> messages;
  QStringList dialogs;  // object names (dialog numbers) in the order shown
  QList<QUrl> urls;
  int restarts = 0;
  QStringList restartArguments;
};

// A small PDF of `pages` pages with a line of text each, optionally needing a password.
void WriteTextPdf(const std::filesystem::path& path, int pages = 1,
                  const std::string& password = {});

// The folder screenshots are written to for a person to look at ($BREVIK_SCREENSHOTS, else
// "screenshots" beside the test program); made when missing.
QString ScreenshotFolder();

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window wired to the fake desktop; output folder = out().
  MainWindow& Window(std::function<std::unique_ptr<JobDriver>()> makeDriver = {});
  std::filesystem::path out() const { return home_.path() / "out"; }
  // Runs the event loop until the condition holds (generous limit for slow machines).
  bool WaitFor(const std::function<bool()>& condition, int limitMs = 120000);

  TempDir home_;
  TempDir files_;
  FakeUi ui_;
  std::unique_ptr<MainWindow> window_;
};
