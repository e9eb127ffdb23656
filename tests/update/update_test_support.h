#pragma once
// What the update tests share: running a manager's events until its downloads are over, fresh
// settings and cache folders, and stand-ins for the dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "https_server.h"
#include "support/temp_dir.h"
#include "update/download_manager.h"
#include "update/installer_fetch.h"
#include "update/update_check.h"

// Polls until the manager holds no download any more (or a generous safety limit passes).
inline void RunDownloads(DownloadManager& manager, const std::function<void()>& poll = {}) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (manager.HasTasks() && std::chrono::steady_clock::now() < limit) {
    if (poll) {
      poll();
    } else {
      manager.Poll();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Settings and the cache go to folders of the test.
class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
    ASSERT_TRUE(server_.Running());
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CACHE_HOME");
  }
  std::string Folder() const { return (home_ / "updates").string(); }

  TempDir home_;
  HttpsServer server_;
};

struct RecordingCheckView final : UpdateCheckView {
  void ShowCheckingView() override { views.push_back("checking"); }
  void ShowFailureView(const UpdateProblem& problem) override {
    views.push_back("failure");
    problems.push_back(problem);
  }
  void ShowLatestView() override { views.push_back("latest"); }
  void ShowNewReleaseView(const std::string& t, const std::string& w) override {
    views.push_back("new");
    title = t;
    whatsNew = w;
  }
  bool IsShown() const override { return shown; }
  void ShowCentred() override {
    shown = true;
    ++centred;
  }
  void ShowAdvert(const std::string& path, const std::string& link) override {
    advertPath = path;
    advertLink = link;
  }

  bool shown = false;
  int centred = 0;
  std::vector<std::string> views;
  std::vector<UpdateProblem> problems;
  std::string title, whatsNew, advertPath, advertLink;
};

struct RecordingInstallerView final : InstallerView {
  void ShowProgress(const ProgressFigures& f) override { figures.push_back(f); }
  void ShowFailure(InstallerFailure failure, const std::string& text) override {
    failures.push_back(failure);
    statusText = text;
  }
  std::vector<ProgressFigures> figures;
  std::vector<InstallerFailure> failures;
  std::string statusText;
};
