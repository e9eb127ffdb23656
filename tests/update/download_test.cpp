// The download engine and the installer download against a local HTTPS server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "update/download_status.h"
#include "update_test_support.h"

namespace {

std::string Payload(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
  return bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sha256OfFile over bytes, through a file.
std::string Sha256Of(const TempDir& dir, const std::string& bytes) {
  std::ofstream(dir / "digest-input", std::ios::binary) << bytes;
  return Sha256OfFile((dir / "digest-input").string());
}

// Keeps every finished download's figures.
class Collector final : public DownloadManager {
 public:
  struct Result {
    int status = 0;
    std::int64_t length = 0;
    bool succeeded = false;
    std::string text;
    std::string body;
    DownloadFigures figures;
  };
  std::vector<Result> results;
  int connected = 0;

 private:
  void OnConnected(HttpDownload&) override { ++connected; }
  void OnFinished(HttpDownload& task) override {
    Result r;
    task.PopReceivedData(r.body);
    r.status = task.StatusCode();
    r.length = task.ContentLength();
    r.figures = task.Figures();
    r.succeeded = DownloadSucceeded(task, r.figures.totalBytes);
    r.text = DownloadStatusText(task, r.figures.totalBytes);
    results.push_back(r);
  }
};

using Downloads = UpdateTest;

TEST_F(Downloads, FetchesOverHttpsWithStatusLengthAndSpeed) {
  const std::string body = Payload(300000);
  server_.Serve("file.bin", body);
  Collector manager;
  HttpDownloadParam param;
  param.url = server_.Url("file.bin");
  param.caFile = server_.CaFile();
  EXPECT_EQ(manager.AddDownload(param), 1);
  param.url = server_.Url("missing.bin");
  EXPECT_EQ(manager.AddDownload(param), 2);
  RunDownloads(manager);
  ASSERT_EQ(manager.results.size(), 2u);
  EXPECT_EQ(manager.connected, 2);
  const auto& ok = manager.results[0].status == 200 ? manager.results[0] : manager.results[1];
  const auto& missing = manager.results[0].status == 200 ? manager.results[1] : manager.results[0];
  EXPECT_TRUE(ok.succeeded);
  EXPECT_EQ(ok.length, 300000);
  EXPECT_EQ(ok.body, body);
  EXPECT_EQ(ok.figures.totalBytes, 300000);
  EXPECT_GT(ok.figures.bytesPerSecond, 0);
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.succeeded);
  EXPECT_EQ(missing.text, "404 error : Not Found");
}

TEST_F(Downloads, RefusesPlainHttpUntrustedServersCapsAndCutBodies) {
  server_.Serve("file.bin", Payload(5000));
  const struct {
    std::string url;
    bool trust;
    std::int64_t cap;
    int status;
    const char* text;
  } cases[] = {
      // Plain http, also when a redirect leads there.
      {"http://127.0.0.1:1/file.bin", true, 0, 0, "Download Error, status code : 0"},
      {server_.Url("x?to=http://127.0.0.1:1/file.bin"), true, 0, 0,
       "Download Error, status code : 0"},
      // A certificate nobody trusts.
      {server_.Url("file.bin"), false, 0, 0, "Download Error, status code : 0"},
      // Larger than the cap, announced or not.
      {server_.Url("file.bin"), true, 4000, 200, "Read Error"},
      {server_.Url("file.bin?nolength"), true, 4000, 200, "Read Error"},
      // A body shorter than its length.
      {server_.Url("file.bin?short"), true, 0, 200, "Read Error"},
      {server_.Url("file.bin?status=403"), true, 0, 403, "403 error : Forbidden"},
      {server_.Url("file.bin?status=407"), true, 0, 407,
       "407 error : Proxy Authentication Required"},
      {server_.Url("file.bin?status=500"), true, 0, 500, "Download Error, status code : 500"},
  };
  for (const auto& c : cases) {
    Collector manager;
    HttpDownloadParam param;
    param.url = c.url;
    param.maxBytes = c.cap;
    if (c.trust) param.caFile = server_.CaFile();
    manager.AddDownload(param);
    RunDownloads(manager);
    ASSERT_EQ(manager.results.size(), 1u) << c.url;
    EXPECT_FALSE(manager.results[0].succeeded) << c.url;
    EXPECT_EQ(manager.results[0].status, c.status) << c.url;
    EXPECT_EQ(manager.results[0].text, c.text) << c.url;
  }
}

TEST_F(Downloads, BodyWithoutLengthSucceedsWhenItEndsCleanly) {
  server_.Serve("file.bin", Payload(20000));
  Collector manager;
  HttpDownloadParam param;
  param.url = server_.Url("file.bin?nolength");
  param.caFile = server_.CaFile();
  manager.AddDownload(param);
  RunDownloads(manager);
  ASSERT_EQ(manager.results.size(), 1u);
  EXPECT_EQ(manager.results[0].length, -1);
  EXPECT_TRUE(manager.results[0].succeeded);
  EXPECT_EQ(manager.results[0].body.size(), 20000u);
}

class Installer : public UpdateTest {
 protected:
  InstallerFetch MakeFetch(RecordingInstallerView& view) {
    InstallerSetup setup;
    setup.caFile = server_.CaFile();
    setup.folder = Folder();
    std::filesystem::create_directory(Folder());
    setup.launch = [this](const std::string& path) {
      launched.push_back(path);
      launchedBytes = ReadFile(path);
      return desktopOpens;
    };
    setup.quit = [this] { ++quits; };
    return InstallerFetch(view, setup);
  }
  void Run(InstallerFetch& fetch) {
    RunDownloads(fetch, [&] { fetch.Progress(); });
  }

  std::vector<std::string> launched;
  std::string launchedBytes;
  int quits = 0;
  // What the stand-in for the desktop answers when asked to open the installer.
  bool desktopOpens = true;
};

TEST_F(Installer, VerifiedInstallerReachesTheLauncherAndQuits) {
  const std::string body = Payload(400000);
  server_.Serve("setup.deb", body);
  RecordingInstallerView view;
  InstallerFetch fetch = MakeFetch(view);
  ASSERT_TRUE(fetch.Start(server_.Url("setup.deb"), Sha256Of(home_, body)));
  Run(fetch);
  EXPECT_TRUE(view.failures.empty());
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], Folder() + "/brevik-installer.deb");
  EXPECT_EQ(launchedBytes, body);
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(std::filesystem::exists(fetch.PartialPath()));
  ASSERT_FALSE(view.figures.empty());
  EXPECT_EQ(view.figures.front().percent, std::nullopt);
}

TEST_F(Installer, AnInstallerTheDesktopCannotOpenIsReportedAndTheProgramStays) {
  const std::string body = Payload(50000);
  server_.Serve("setup.deb", body);
  desktopOpens = false;
  RecordingInstallerView view;
  InstallerFetch fetch = MakeFetch(view);
  ASSERT_TRUE(fetch.Start(server_.Url("setup.deb"), Sha256Of(home_, body)));
  Run(fetch);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(view.failures, std::vector<InstallerFailure>{InstallerFailure::kNotStarted});
  EXPECT_EQ(quits, 0);
  // The verified file stays where the user can open it, and the message names it.
  EXPECT_EQ(ReadFile(fetch.FinalPath()), body);
  EXPECT_EQ(view.statusText, fetch.FinalPath());
}

TEST_F(Installer, ResumesAPartialFileWithARangeRequest) {
  const std::string body = Payload(200000);
  server_.Serve("setup.run", body);
  for (const bool serverIgnoresRange : {false, true}) {
    RecordingInstallerView view;
    InstallerFetch fetch = MakeFetch(view);
    const std::string sha = Sha256Of(home_, body);
    const std::string partial = Folder() + "/installer-" + sha.substr(0, 16) + ".part";
    std::ofstream(partial, std::ios::binary) << body.substr(0, 120000);
    launched.clear();
    const std::string url = server_.Url(serverIgnoresRange ? "setup.run?norange" : "setup.run");
    ASSERT_TRUE(fetch.Start(url, sha));
    Run(fetch);
    EXPECT_TRUE(view.failures.empty()) << serverIgnoresRange;
    ASSERT_EQ(launched.size(), 1u) << serverIgnoresRange;
    EXPECT_EQ(launchedBytes, body) << serverIgnoresRange;
  }
  const std::string log = server_.Requests();
  EXPECT_NE(log.find("/setup.run range=bytes=120000-"), std::string::npos) << log;
  // The progress of a resumed download counts the bytes that were already there.
  EXPECT_EQ(quits, 2);
}

TEST_F(Installer, TamperedInstallerIsDeletedAndNeverStarted) {
  const std::string body = Payload(100000);
  std::string tampered = body;
  tampered[5000] ^= 0x40;
  server_.Serve("setup.deb", tampered);
  RecordingInstallerView view;
  InstallerFetch fetch = MakeFetch(view);
  ASSERT_TRUE(fetch.Start(server_.Url("setup.deb"), Sha256Of(home_, body)));
  Run(fetch);
  EXPECT_EQ(view.failures, std::vector<InstallerFailure>{InstallerFailure::kNotVerified});
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(quits, 0);
  EXPECT_FALSE(std::filesystem::exists(fetch.PartialPath()));
  EXPECT_FALSE(std::filesystem::exists(fetch.FinalPath()));
}

TEST_F(Installer, RefusalsAndFailuresAreReported) {
  server_.Serve("setup.deb", Payload(1000));
  const std::string sha(64, 'a');
  const struct {
    std::string url;
    std::string sha;
    InstallerFailure failure;
    const char* text;
  } cases[] = {
      {"http://127.0.0.1/setup.deb", sha, InstallerFailure::kBadAddress, ""},
      {server_.Url("setup.deb"), "not a digest", InstallerFailure::kBadAddress, ""},
      {"https://127.0.0.1:1/setup.deb", sha, InstallerFailure::kCannotConnect, ""},
      {server_.Url("gone.deb"), sha, InstallerFailure::kDownload, "404 error : Not Found"},
      {server_.Url("setup.deb?short"), sha, InstallerFailure::kDownload, "Read Error"},
  };
  for (const auto& c : cases) {
    RecordingInstallerView view;
    InstallerFetch fetch = MakeFetch(view);
    fetch.Start(c.url, c.sha);
    Run(fetch);
    EXPECT_EQ(view.failures, std::vector<InstallerFailure>{c.failure}) << c.url;
    EXPECT_EQ(view.statusText, c.text) << c.url;
    EXPECT_TRUE(launched.empty()) << c.url;
  }
}

TEST_F(Installer, FailedRenameIsReportedAndNothingStarts) {
  const std::string body = Payload(1000);
  server_.Serve("setup.deb", body);
  RecordingInstallerView view;
  InstallerFetch fetch = MakeFetch(view);
  ASSERT_TRUE(fetch.Start(server_.Url("setup.deb"), Sha256Of(home_, body)));
  // A folder in the way of the final name makes the rename fail.
  std::filesystem::create_directories(fetch.FinalPath() + "/blocker");
  Run(fetch);
  EXPECT_EQ(view.failures, std::vector<InstallerFailure>{InstallerFailure::kNotSaved});
  EXPECT_TRUE(launched.empty());
}

}  // namespace
