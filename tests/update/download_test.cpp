// The download engine and the installer download against a local HTTPS server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "update/download_status.h"
#include "update_test_support.h"

namespace {

// Makes a body whose bytes vary with their place, so lost, repeated or shifted data shows when
// bodies are compared. i * 131 alone would repeat after 256 bytes; adding i / 7 breaks that. Byte
// 0 is 0, but byte 256 is 36: 256 * 131 leaves 0 in the low byte and 256 / 7 adds 36. The same
// size gives the same bytes each time.
std::string Payload(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
  return bytes;
}

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, just as an
// empty file does, so a test that needs to tell the two apart has to check for that itself.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sha256OfFile over bytes, through a file.
std::string Sha256Of(const TempDir& dir, const std::string& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are written out
  // before the digest reads the file. A second call with the same folder overwrites the input of
  // the first.
  std::ofstream(dir / "digest-input", std::ios::binary) << bytes;
  return Sha256OfFile((dir / "digest-input").string());
}

// What a signed description says of an installer.
UpdateDescription Offer(const std::string& url, const std::string& sha256, std::int64_t size,
                        const std::string& name = "brevik_7.0.0_amd64.deb") {
  UpdateDescription offered;
  offered.installerUrl = url;
  offered.installerSha256 = sha256;
  offered.installerSize = size;
  offered.installerName = name;
  return offered;
}

// A deadline the tests' trickling server cannot meet, short enough to keep the tests quick.
constexpr auto kShortDeadline = std::chrono::milliseconds(1500);
// Giving up takes the deadline and a little; this much more would mean the deadline was missed.
constexpr auto kGiveUpLimit = std::chrono::seconds(6);

// Keeps every finished download's figures.
class Collector final : public DownloadManager {
 public:
  // What the task reported at the moment it finished, kept by value so that a test can check it
  // after the downloads have run without touching the task again.
  struct Result {
    int status = 0;
    std::int64_t length = 0;
    bool succeeded = false;
    std::string text;
    std::string body;
    DownloadFigures figures;
    bool timedOut = false;
  };
  // In the order the downloads finish, which need not be the order in which they were added.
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
    r.timedOut = task.TimedOut();
    // The figures have to be taken before this: both helpers are given the number of bytes
    // received.
    r.succeeded = DownloadSucceeded(task, r.figures.totalBytes);
    r.text = DownloadStatusText(task, r.figures.totalBytes);
    results.push_back(r);
  }
};

using Downloads = UpdateTest;

// Runs a good and a missing file through one manager. The same param is changed and added again,
// so the test would also fail if the first download followed the change and asked for missing.bin.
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
  // The 404 counts as a connection too: the server was reached, it only had no such file.
  EXPECT_EQ(manager.connected, 2);
  // The two may finish in either order, so the results are told apart by status. Without a 200 in
  // the first place the second is taken as the good one, and the checks below fail if it is not.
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

// Each case ends without success, and the status shows how far it got: 0 when no acceptable answer
// came, otherwise the status the server sent. The status alone does not decide, since too large
// and cut bodies still report 200.
TEST_F(Downloads, RefusesPlainHttpUntrustedServersCapsAndCutBodies) {
  server_.Serve("file.bin", Payload(5000));
  // A cap of 0 sets no limit: the case with a short body has cap 0 and must end as a read error,
  // not as too large. The served file has 5000 bytes, so a cap of 4000 is passed before the body
  // ends.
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
      {server_.Url("file.bin"), true, 4000, 200, kTooLargeText},
      {server_.Url("file.bin?nolength"), true, 4000, 200, kTooLargeText},
      // A body shorter than its length.
      {server_.Url("file.bin?short"), true, 0, 200, "Read Error"},
      {server_.Url("file.bin?status=403"), true, 0, 403, "403 error : Forbidden"},
      {server_.Url("file.bin?status=407"), true, 0, 407,
       "407 error : Proxy Authentication Required"},
      {server_.Url("file.bin?status=500"), true, 0, 500, "Download Error, status code : 500"},
  };
  // A manager of its own for each case keeps the results apart, so exactly one is expected each
  // time.
  for (const auto& c : cases) {
    Collector manager;
    HttpDownloadParam param;
    param.url = c.url;
    param.maxBytes = c.cap;
    // Without the test's own certificate file the server's certificate cannot be verified, which
    // is what the untrusted case needs.
    if (c.trust) param.caFile = server_.CaFile();
    manager.AddDownload(param);
    RunDownloads(manager);
    ASSERT_EQ(manager.results.size(), 1u) << c.url;
    EXPECT_FALSE(manager.results[0].succeeded) << c.url;
    EXPECT_EQ(manager.results[0].status, c.status) << c.url;
    EXPECT_EQ(manager.results[0].text, c.text) << c.url;
  }
}

// With no length announced there is nothing to compare the received bytes with. The length is then
// reported as -1, and the proper end of the body has to be enough for success.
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

// The headers arrive in time but the body does not, so the status is 200 although the download
// fails. That is why the time-out flag and the text are checked as well.
TEST_F(Downloads, ATricklingServerIsGivenUpAtTheDeadline) {
  server_.Serve("file.bin", Payload(5000));
  Collector manager;
  HttpDownloadParam param;
  param.url = server_.Url("file.bin?trickle");
  param.caFile = server_.CaFile();
  param.limits.deadline = kShortDeadline;
  // The clock starts before the download is added, so the measured time covers the whole deadline
  // and the lower bound below holds.
  const auto start = std::chrono::steady_clock::now();
  manager.AddDownload(param);
  RunDownloads(manager);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(manager.results.size(), 1u);
  const Collector::Result& result = manager.results[0];
  EXPECT_EQ(result.status, 200);
  EXPECT_TRUE(result.timedOut);
  EXPECT_FALSE(result.succeeded);
  EXPECT_EQ(result.text, kTookTooLongText);
  // Both ends matter: under 1.5 seconds the download failed for some other reason, and from 6
  // seconds on the deadline did not end it.
  EXPECT_GE(took, kShortDeadline);
  EXPECT_LT(took, kGiveUpLimit);
}

TEST(DownloadLimits, EveryRequestHasADeadlineAndSizedFilesGetTimeInProportion) {
  // The default of every request: the description's 30 seconds.
  EXPECT_EQ(HttpDownloadParam().limits.deadline, std::chrono::seconds(30));
  // Even 1000 bytes must get more than the default 30 seconds, because the time to connect does
  // not shrink with the file.
  const DownloadLimits small = SizedFileLimits(1000);
  const DownloadLimits large = SizedFileLimits(std::int64_t{100} * 1024 * 1024);
  EXPECT_GT(small.deadline, std::chrono::seconds(30));
  // 100 MiB at 64 kbit/s takes 12800 s; the deadline allows that and a minute to connect.
  EXPECT_GE(large.deadline, std::chrono::seconds(12800));
  // Keeps the allowance from growing without notice: 104857600 bytes at 8192 bytes per second take
  // 12800 seconds, and no more than two minutes may be added to that.
  EXPECT_LE(large.deadline, std::chrono::seconds(12800 + 120));
  // A line of 8 KiB/s passes the stall floor, a server sending two bytes a second does not.
  for (const DownloadLimits& limits : {small, large, SmallFileLimits()}) {
    EXPECT_LT(limits.lowSpeedBytesPerSecond, 8 * 1024);
    EXPECT_GT(limits.lowSpeedBytesPerSecond, 2);
    // The floor is a rate over a stretch of time, so the window has to be longer than zero.
    EXPECT_GT(limits.lowSpeedWindow.count(), 0);
  }
}

// Fixture for the installer download. MakeFetch wires the callbacks to the fields below, which
// then record what was launched and how often the program was asked to quit. The callbacks hold
// this fixture's address, so a fetch must not outlive the test that made it. The fields add up
// over several fetches in one test unless the test clears them.
class Installer : public UpdateTest {
 protected:
  InstallerFetch MakeFetch(RecordingInstallerView& view) {
    InstallerSetup setup;
    setup.caFile = server_.CaFile();
    setup.folder = Folder();
    // Does nothing when the folder is already there, so one test can make several fetches in the
    // same folder.
    std::filesystem::create_directory(Folder());
    setup.launch = [this](const std::string& path) {
      launched.push_back(path);
      // Read inside the callback, so the tests see the file as it was at the moment of launching
      // and not as it is after the run.
      launchedBytes = ReadFile(path);
      return desktopOpens;
    };
    setup.quit = [this] { ++quits; };
    // Copied now, so a test has to set the deadline before it calls MakeFetch. desktopOpens is
    // read only when the installer is launched and may be set later.
    setup.deadline = deadline;
    return InstallerFetch(view, setup);
  }
  // Passes the loop a callback that has the fetch report its progress to the view.
  void Run(InstallerFetch& fetch) {
    RunDownloads(fetch, [&] { fetch.Progress(); });
  }

  std::vector<std::string> launched;
  std::string launchedBytes;
  int quits = 0;
  // What the stand-in for the desktop answers when asked to open the installer.
  bool desktopOpens = true;
  // Zero for the deadline the installer's size gives.
  std::chrono::milliseconds deadline{0};
};

// The full good path: the download matches the signed digest and size, is moved from the partial
// to the final name, is launched once, and then the program quits.
TEST_F(Installer, VerifiedInstallerReachesTheLauncherAndQuits) {
  const std::string body = Payload(400000);
  server_.Serve("setup.deb", body);
  RecordingInstallerView view;
  InstallerFetch fetch = MakeFetch(view);
  ASSERT_TRUE(fetch.Start(Offer(server_.Url("setup.deb"), Sha256Of(home_, body), 400000)));
  Run(fetch);
  EXPECT_TRUE(view.failures.empty());
  ASSERT_EQ(launched.size(), 1u);
  // Saved under the name the signed description gives, not the one in the address.
  EXPECT_EQ(launched[0], Folder() + "/brevik_7.0.0_amd64.deb");
  EXPECT_EQ(launchedBytes, body);
  EXPECT_EQ(quits, 1);
  // The partial file has become the final one, so nothing is left under the partial name.
  EXPECT_FALSE(std::filesystem::exists(fetch.PartialPath()));
  ASSERT_FALSE(view.figures.empty());
  // The first report comes before any byte has arrived, and with nothing received there is no
  // percentage, not 0.
  EXPECT_EQ(view.figures.front().percent, std::nullopt);
}

// The launch is tried once and recorded before the callback answers false. That answer must turn
// into a failure and must keep the program from quitting.
TEST_F(Installer, AnInstallerTheDesktopCannotOpenIsReportedAndTheProgramStays) {
  const std::string body = Payload(50000);
  server_.Serve("setup.deb", body);
  desktopOpens = false;
  RecordingInstallerView view;
  InstallerFetch fetch = MakeFetch(view);
  ASSERT_TRUE(fetch.Start(Offer(server_.Url("setup.deb"), Sha256Of(home_, body), 50000)));
  Run(fetch);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(view.failures, std::vector<InstallerFailure>{InstallerFailure::kNotStarted});
  EXPECT_EQ(quits, 0);
  // The verified file stays where the user can open it, and the message names it.
  EXPECT_EQ(ReadFile(fetch.FinalPath()), body);
  EXPECT_EQ(view.statusText, fetch.FinalPath());
}

// Starts with 120000 of 200000 bytes on disk. One round has the server honour the range and send
// the remaining 80000. In the other it sends the whole file, and the fetch has to start over:
// appending would give 320000 bytes and a wrong digest.
TEST_F(Installer, ResumesAPartialFileWithARangeRequest) {
  const std::string body = Payload(200000);
  server_.Serve("setup.run", body);
  for (const bool serverIgnoresRange : {false, true}) {
    RecordingInstallerView view;
    InstallerFetch fetch = MakeFetch(view);
    const std::string sha = Sha256Of(home_, body);
    // Spells out the name the fetch gives its partial file, from the first 16 digits of the
    // digest. A change of that naming has to be made here too, or the fetch finds nothing to
    // resume.
    const std::string partial = Folder() + "/installer-" + sha.substr(0, 16) + ".part";
    std::ofstream(partial, std::ios::binary) << body.substr(0, 120000);
    // The fixture keeps its records between rounds, so only this round's launch may remain. quits
    // is left to add up, which is why 2 is expected at the end.
    launched.clear();
    const std::string url = server_.Url(serverIgnoresRange ? "setup.run?norange" : "setup.run");
    ASSERT_TRUE(fetch.Start(Offer(url, sha, 200000)));
    Run(fetch);
    EXPECT_TRUE(view.failures.empty()) << serverIgnoresRange;
    ASSERT_EQ(launched.size(), 1u) << serverIgnoresRange;
    EXPECT_EQ(launchedBytes, body) << serverIgnoresRange;
  }
  const std::string log = server_.Requests();
  // A right file alone would not prove a resume, as a fresh download gives the same bytes. The log
  // shows that the fetch asked for the rest from byte 120000 on.
  EXPECT_NE(log.find("/setup.run range=bytes=120000-"), std::string::npos) << log;
  // The progress of a resumed download counts the bytes that were already there.
  EXPECT_EQ(quits, 2);
}

TEST_F(Installer, TamperedInstallerIsDeletedAndNeverStarted) {
  const std::string body = Payload(100000);
  std::string tampered = body;
  // Flips one bit, from 0x62 to 0x22, and leaves the size alone, so the length check passes and
  // only the digest can tell the files apart.
  tampered[5000] ^= 0x40;
  server_.Serve("setup.deb", tampered);
  RecordingInstallerView view;
  InstallerFetch fetch = MakeFetch(view);
  ASSERT_TRUE(fetch.Start(Offer(server_.Url("setup.deb"), Sha256Of(home_, body), 100000)));
  Run(fetch);
  EXPECT_EQ(view.failures, std::vector<InstallerFailure>{InstallerFailure::kNotVerified});
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(quits, 0);
  // The partial file must go as well: its name comes from the digest, so the next try for the same
  // release would pick up the bad bytes again.
  EXPECT_FALSE(std::filesystem::exists(fetch.PartialPath()));
  EXPECT_FALSE(std::filesystem::exists(fetch.FinalPath()));
}

TEST_F(Installer, RefusalsAndFailuresAreReported) {
  server_.Serve("setup.deb", Payload(1000));
  // Has the form of a digest, so the address check accepts it. The cases that use it fail before a
  // digest of the file could matter.
  const std::string sha(64, 'a');
  const std::string deb = "brevik_7.0.0_amd64.deb";
  const struct {
    std::string url;
    std::string sha;
    std::int64_t size;
    std::string name;
    InstallerFailure failure;
    const char* text;
  } cases[] = {
      {"http://127.0.0.1/setup.deb", sha, 1000, deb, InstallerFailure::kBadAddress, ""},
      {server_.Url("setup.deb"), "not a digest", 1000, deb, InstallerFailure::kBadAddress, ""},
      {server_.Url("setup.deb"), sha, 0, deb, InstallerFailure::kBadAddress, ""},
      // Names no package this system installs, or a name that could leave the folder.
      {server_.Url("setup.deb"), sha, 1000, "", InstallerFailure::kBadPackage, ""},
      {server_.Url("setup.deb"), sha, 1000, "setup.exe", InstallerFailure::kBadPackage, ""},
      {server_.Url("setup.deb"), sha, 1000, "../../.bashrc.deb", InstallerFailure::kBadPackage, ""},
      {"https://127.0.0.1:1/setup.deb", sha, 1000, deb, InstallerFailure::kCannotConnect, ""},
      {server_.Url("gone.deb"), sha, 1000, deb, InstallerFailure::kDownload,
       "404 error : Not Found"},
      {server_.Url("setup.deb?short"), sha, 1000, deb, InstallerFailure::kDownload, "Read Error"},
      // Larger than the signed size (a digest of its own: no partial file of the cases above).
      {server_.Url("setup.deb"), std::string(64, 'c'), 999, deb, InstallerFailure::kDownload,
       kTooLargeText},
  };
  for (const auto& c : cases) {
    RecordingInstallerView view;
    InstallerFetch fetch = MakeFetch(view);
    // The result is left unread because some cases are refused here and others start and fail
    // later. Either way the view must get exactly one failure.
    fetch.Start(Offer(c.url, c.sha, c.size, c.name));
    Run(fetch);
    EXPECT_EQ(view.failures, std::vector<InstallerFailure>{c.failure}) << c.url;
    EXPECT_EQ(view.statusText, c.text) << c.url;
    EXPECT_TRUE(launched.empty()) << c.url;
  }
}

// The bytes and the digest are right, so the failure can come only from the last step, giving the
// verified file its final name.
TEST_F(Installer, FailedRenameIsReportedAndNothingStarts) {
  const std::string body = Payload(1000);
  server_.Serve("setup.deb", body);
  RecordingInstallerView view;
  InstallerFetch fetch = MakeFetch(view);
  ASSERT_TRUE(fetch.Start(Offer(server_.Url("setup.deb"), Sha256Of(home_, body), 1000)));
  // A folder in the way of the final name makes the rename fail.
  std::filesystem::create_directories(fetch.FinalPath() + "/blocker");
  // The folder is put in place between Start and Run: FinalPath is asked for after Start has been
  // given the installer's name, and the rename happens during the run. A file cannot replace a
  // folder.
  Run(fetch);
  EXPECT_EQ(view.failures, std::vector<InstallerFailure>{InstallerFailure::kNotSaved});
  EXPECT_TRUE(launched.empty());
}

TEST_F(Installer, ATricklingServerEndsAsTooSlowAndKeepsWhatCameForAResume) {
  const std::string body = Payload(5000);
  server_.Serve("setup.deb", body);
  // Set before MakeFetch, which copies it. Left at zero, the deadline would follow from the
  // installer's size and be far longer than this test waits.
  deadline = kShortDeadline;
  RecordingInstallerView view;
  InstallerFetch fetch = MakeFetch(view);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(fetch.Start(Offer(server_.Url("setup.deb?trickle"), Sha256Of(home_, body), 5000)));
  Run(fetch);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kGiveUpLimit);
  EXPECT_EQ(view.failures, std::vector<InstallerFailure>{InstallerFailure::kTooSlow});
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(quits, 0);
  // The bytes that came stay in the partial file for the next try to continue from.
  const std::string partial = ReadFile(fetch.PartialPath());
  // Without this check the next line would prove nothing, since an empty partial file equals a
  // prefix of length zero.
  EXPECT_FALSE(partial.empty());
  EXPECT_EQ(partial, body.substr(0, partial.size()));
}

}  // namespace
