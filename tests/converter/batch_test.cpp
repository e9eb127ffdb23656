// The batch over the real converter and worker thread, with a stand-in driver (no PDF work) and
// a stand-in window that hands every worker report to the test's main thread and waits for it,
// as the application's window does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "app/core/batch_control.h"
#include "app/core/converter.h"
#include "app/core/entry_status.h"
#include "app/core/output_format.h"
#include "foundation/text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Everything the worker and the main thread share in a test, under one lock.
struct Hub {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::pair<long, ConvertProgress>> reports;
  long posted = 0;
  long handled = 0;
  // Stops the fake driver at a named point until the main thread says go.
  std::set<std::string> reached;
  std::set<std::string> released;

  void Reach(const std::string& point) {
    std::unique_lock<std::mutex> hold(lock);
    reached.insert(point);
    changed.notify_all();
    changed.wait(hold, [&] { return released.count(point) > 0; });
  }
  void Release(const std::string& point) {
    std::lock_guard<std::mutex> hold(lock);
    released.insert(point);
    changed.notify_all();
  }
};

struct FakeRow {
  int result = kConvertDone;
  bool noText = false;
  std::string pauseAtPage;            // reach this point after the first page's progress
  std::string pauseAtEnd;             // reach this point after the last cancel check
  WString reason;                     // the sentence of the result
  int emptyPages = 0;                 // stand-in pages of a done result
  std::vector<PageLosses> lostPages;  // those pages by cause
  std::vector<int> picturesNotDrawn;  // pages kept without pictures that could not be drawn
  std::vector<int> readInPart;        // pages kept with what could be read of their content
};

class FakeDriver : public JobDriver {
 public:
  FakeDriver(Hub& hub, std::map<int, FakeRow>& rows, std::vector<CConversionJob>& seen)
      : hub_(hub), rows_(rows), seen_(seen) {}

  JobOutcome ConvertJob(const CConversionJob& job, JobControl& control) override {
    FakeRow row;
    {
      std::lock_guard<std::mutex> hold(hub_.lock);
      seen_.push_back(job);
      if (rows_.count(job.row)) row = rows_[job.row];
    }
    const int n = static_cast<int>(job.pages.size());
    for (int i = 0; i < n; ++i) {
      control.ReportProgress(job.row, static_cast<float>((2.0L * i + 1) / (2.0L * n)));
      if (i == 0 && !row.pauseAtPage.empty()) hub_.Reach(row.pauseAtPage);
      if (control.CheckCancel()) return {kConvertCancelled, {}};
      control.ReportProgress(job.row, static_cast<float>((2.0L * i + 2) / (2.0L * n)));
      if (control.CheckCancel()) return {kConvertCancelled, {}};
    }
    if (!row.pauseAtEnd.empty()) hub_.Reach(row.pauseAtEnd);
    if (row.noText) control.AddNoTextFile(job.sourcePath);
    if (row.result == kConvertDone && !fs::exists(WideToUtf8(job.outputPath))) {
      std::ofstream(WideToUtf8(job.outputPath)) << "output";
    }
    return {row.result,    row.result == kConvertDone ? job.outputPath : WString(),
            row.reason,    row.emptyPages,
            row.lostPages, row.picturesNotDrawn,
            row.readInPart};
  }

 private:
  Hub& hub_;
  std::map<int, FakeRow>& rows_;
  std::vector<CConversionJob>& seen_;
};

class FakeWindow : public BatchWindow, public ConvertListener {
 public:
  explicit FakeWindow(Hub& hub) : hub_(hub) {}

  // Worker thread: post the report and wait until the main thread has handled it.
  void OnConvertProgress(const ConvertProgress& progress) override {
    std::unique_lock<std::mutex> hold(hub_.lock);
    const long id = ++hub_.posted;
    hub_.reports.emplace_back(id, progress);
    hub_.changed.notify_all();
    hub_.changed.wait(hold, [&] { return hub_.handled >= id; });
  }

  // Main thread: hand reports to the batch until `done` holds. False on a stall.
  bool Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      std::unique_lock<std::mutex> hold(hub_.lock);
      if (done()) return true;
      if (hub_.reports.empty()) {
        if (hub_.changed.wait_until(hold, deadline) == std::cv_status::timeout) return false;
        continue;
      }
      auto [id, report] = hub_.reports.front();
      hub_.reports.pop_front();
      hold.unlock();
      if (report.kind == kConvertProgress) fractions.push_back(report.fraction);
      batch->OnConvertProgress(report);
      hold.lock();
      hub_.handled = id;
      hub_.changed.notify_all();
    }
  }

  void ShowRowStatus(int row, EntryStatus status, const WString& text) override {
    statuses[row].push_back({status, text});
  }
  void SelectRow(int row) override { selected.push_back(row); }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void ShowOutputFolderMissing() override { ++folderMissing; }
  void UpdateControlStates() override { ++controlUpdates; }
  void ShowRowNote(int row, RowNoteKind kind, const WString& sentence) override {
    rowNotes[row] = {kind, sentence};
  }
  void ShowBatchSummary(const BatchSummary& summary) override {
    summaries.push_back(summary);
    if (!summary.noTextFiles.empty()) noTextShown = summary.noTextFiles;
    if (!summary.Noted().empty()) batchNotes.push_back(summary.Noted());
  }

  BatchControl* batch = nullptr;
  std::map<int, std::pair<RowNoteKind, WString>> rowNotes;  // the last note of each row
  std::vector<std::vector<BatchNote>> batchNotes;           // one list per batch that had any
  std::vector<BatchSummary> summaries;                      // one per batch
  std::map<int, std::vector<std::pair<EntryStatus, WString>>> statuses;
  std::vector<int> selected;
  std::vector<int> progress;
  std::vector<float> fractions;
  std::vector<WString> noTextShown;
  int folderMissing = 0;
  int controlUpdates = 0;

 private:
  Hub& hub_;
};

class BatchTest : public ::testing::Test {
 protected:
  BatchTest()
      : window_(hub_),
        converter_(std::make_unique<FakeDriver>(hub_, rows_, seen_), window_),
        batch_(entries_, converter_, window_) {
    window_.batch = &batch_;
    converter_.Start();
  }

  void AddEntry(const std::string& name, int pages, bool locked = false) {
    auto entry = std::make_unique<CFileEntry>();
    entry->SetNumber(entries_.Count() + 1);
    entry->SetSourcePath(Utf8ToWide("/in/" + name));
    entry->SetPageCount(pages);
    entry->SetLocked(locked);
    entry->SetStatus(kStatusReady, u"docx");
    entries_.Append(std::move(entry));
  }

  bool RunBatch() {
    if (!batch_.OnConvert(Utf8ToWide(out_.str()))) return false;
    return window_.Pump([&] { return !batch_.IsConverting(); });
  }

  std::vector<int> SeenRows() {
    std::lock_guard<std::mutex> hold(hub_.lock);
    std::vector<int> rows;
    for (const auto& job : seen_) rows.push_back(job.row);
    return rows;
  }

  EntryStatus FinalStatus(int row) { return entries_.FindByNumber(row)->Status(); }

  TempDir out_;
  Hub hub_;
  std::map<int, FakeRow> rows_;
  std::vector<CConversionJob> seen_;
  CFileEntryList entries_;
  FakeWindow window_;
  CConverter converter_;
  BatchControl batch_;
};

TEST_F(BatchTest, RowsConvertInOrderAndLockedRowsAreSkipped) {
  AddEntry("a.pdf", 2);
  AddEntry("locked.pdf", 1, true);
  AddEntry("bad.pdf", 1);
  AddEntry("a.pdf", 1);  // same name as row 1: its output takes "(1)"
  rows_[3].result = kConvertFailed;
  rows_[4].noText = true;
  ASSERT_TRUE(RunBatch());

  EXPECT_EQ(SeenRows(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(window_.selected, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(FinalStatus(1), kStatusDone);
  EXPECT_EQ(entries_.FindByNumber(1)->StatusText(), u"a.docx");
  EXPECT_EQ(FinalStatus(2), kStatusReady);  // skipped rows return to ready at the end
  EXPECT_EQ(entries_.FindByNumber(2)->StatusText(), u"docx");
  EXPECT_EQ(FinalStatus(3), kStatusFailed);
  EXPECT_EQ(FinalStatus(4), kStatusDone);
  EXPECT_EQ(entries_.FindByNumber(4)->OutputFileName(), u"a(1).docx");

  // Row 2 went waiting -> skipped -> ready; row 1 waiting -> converting -> done.
  const auto& row2 = window_.statuses[2];
  ASSERT_EQ(row2.size(), 3u);
  EXPECT_EQ(row2[0].second, u"Waiting...");
  EXPECT_EQ(row2[1].second, u"Skipped");
  EXPECT_EQ(row2[2].first, kStatusReady);
  const auto& row1 = window_.statuses[1];
  EXPECT_EQ(row1[1].second, u"Converting...");
  EXPECT_EQ(row1[2].first, kStatusDone);

  // A job of two pages reports a quarter at a time.
  ASSERT_GE(window_.fractions.size(), 4u);
  EXPECT_EQ(std::vector<float>(window_.fractions.begin(), window_.fractions.begin() + 4),
            (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(window_.noTextShown, (std::vector<WString>{u"/in/a.pdf"}));
  EXPECT_GE(window_.controlUpdates, 2);
}

TEST_F(BatchTest, AllRowsLockedOrEmptyListEndAtOnce) {
  ASSERT_TRUE(RunBatch());
  EXPECT_TRUE(SeenRows().empty());
  AddEntry("x.pdf", 1, true);
  AddEntry("y.pdf", 1, true);
  ASSERT_TRUE(RunBatch());
  EXPECT_TRUE(SeenRows().empty());
  EXPECT_EQ(window_.statuses[2][1].second, u"Skipped");
  EXPECT_EQ(FinalStatus(1), kStatusReady);
  EXPECT_EQ(FinalStatus(2), kStatusReady);
}

TEST_F(BatchTest, MissingOutputFolderChangesNothing) {
  AddEntry("a.pdf", 1);
  EXPECT_FALSE(batch_.OnConvert(Utf8ToWide((out_.path() / "nope").string())));
  EXPECT_EQ(window_.folderMissing, 1);
  EXPECT_TRUE(window_.statuses.empty());
  EXPECT_FALSE(batch_.IsConverting());
}

TEST_F(BatchTest, CancelDuringAJobEndsTheBatch) {
  AddEntry("a.pdf", 3);
  AddEntry("b.pdf", 1);
  rows_[1].pauseAtPage = "page";
  ASSERT_TRUE(batch_.OnConvert(Utf8ToWide(out_.str())));
  ASSERT_TRUE(window_.Pump([&] { return hub_.reached.count("page") > 0; }));
  batch_.OnCancel();
  hub_.Release("page");
  ASSERT_TRUE(window_.Pump([&] { return !batch_.IsConverting(); }));
  EXPECT_EQ(SeenRows(), (std::vector<int>{1}));
  // The row being converted and the row waiting its turn both say so.
  for (int row : {1, 2}) {
    EXPECT_EQ(FinalStatus(row), kStatusCancelled);
    EXPECT_EQ(entries_.FindByNumber(row)->StatusText(), u"Cancelled");
    EXPECT_EQ(window_.statuses[row].back().second, u"Cancelled");
  }
  ASSERT_EQ(window_.summaries.size(), 1u);
  EXPECT_TRUE(window_.summaries[0].cancelled);
  EXPECT_EQ(window_.summaries[0].CountWithStatus(kStatusCancelled), 2);
}

TEST_F(BatchTest, CancelBetweenLastCheckAndNextJobIsNotLost) {
  AddEntry("a.pdf", 1);
  AddEntry("b.pdf", 1);
  rows_[1].pauseAtEnd = "end";
  ASSERT_TRUE(batch_.OnConvert(Utf8ToWide(out_.str())));
  ASSERT_TRUE(window_.Pump([&] { return hub_.reached.count("end") > 0; }));
  batch_.OnCancel();  // the job has passed its last check and will answer "done"
  hub_.Release("end");
  ASSERT_TRUE(window_.Pump([&] { return !batch_.IsConverting(); }));
  EXPECT_EQ(SeenRows(), (std::vector<int>{1}));
  EXPECT_EQ(FinalStatus(1), kStatusDone);
  EXPECT_EQ(FinalStatus(2), kStatusCancelled);
}

TEST_F(BatchTest, ReportsForAnotherRowChangeNothing) {
  AddEntry("a.pdf", 1);
  rows_[1].pauseAtPage = "page";
  ASSERT_TRUE(batch_.OnConvert(Utf8ToWide(out_.str())));
  ASSERT_TRUE(window_.Pump([&] { return hub_.reached.count("page") > 0; }));
  const auto before = window_.statuses;
  const std::size_t progressBefore = window_.progress.size();
  batch_.OnConvertProgress({7, kConvertProgress, 0.5f, {}});
  batch_.OnConvertProgress({7, kConvertDone, 0.0f, u"/x/y.docx"});
  EXPECT_EQ(window_.statuses, before);
  EXPECT_EQ(window_.progress.size(), progressBefore + 1);  // only the bar reaches 100
  hub_.Release("page");
  ASSERT_TRUE(window_.Pump([&] { return !batch_.IsConverting(); }));
  EXPECT_EQ(FinalStatus(1), kStatusDone);
}

TEST_F(BatchTest, RowWhoseOutputCannotBeNamedFailsAndTheBatchGoesOn) {
  AddEntry("a.pdf", 1);
  AddEntry("b.pdf", 1);
  entries_.FindByNumber(1)->Options().format = kFormatCsv;
  // A plain file where row 1's folder would go is fine (it counts on), and a name too long for
  // the file system is shortened, but a name that cannot be made at all fails: make the source
  // name one no file system can carry.
  entries_.FindByNumber(1)->SetSourcePath(u"/in/a" + std::u16string(1, u'\0') + u"b.pdf");
  ASSERT_TRUE(RunBatch());
  EXPECT_EQ(SeenRows(), (std::vector<int>{2}));
  EXPECT_EQ(FinalStatus(1), kStatusFailed);
  EXPECT_EQ(entries_.FindByNumber(1)->NoteKind(), RowNoteKind::kError);
  EXPECT_NE(entries_.FindByNumber(1)->Note().find(u"No output name could be made"), WString::npos);
  EXPECT_EQ(FinalStatus(2), kStatusDone);
}

// The end of a batch shows one summary: every row with the status it ended with (a skipped row
// as skipped, before it returns to ready), the sentence behind each, the files without text and
// the output folder; a failed row's status carries the short cause of its sentence.
TEST_F(BatchTest, OneSummaryListsEveryRowWithItsStatusAndSentence) {
  AddEntry("done.pdf", 1);
  AddEntry("locked.pdf", 1, true);
  AddEntry("readonly.pdf", 1);
  AddEntry("scan.pdf", 1);
  AddEntry("vague.pdf", 1);
  rows_[3].result = kConvertFailed;
  rows_[3].reason =
      u"The output folder \"/o\" cannot take new files: the file system is read-only.";
  rows_[4].noText = true;
  rows_[5].result = kConvertFailed;
  ASSERT_TRUE(RunBatch());

  ASSERT_EQ(window_.summaries.size(), 1u);
  const BatchSummary& summary = window_.summaries[0];
  EXPECT_FALSE(summary.cancelled);
  EXPECT_EQ(summary.outputFolder, Utf8ToWide(out_.str()));
  EXPECT_EQ(summary.noTextFiles, (std::vector<WString>{u"/in/scan.pdf"}));
  ASSERT_EQ(summary.rows.size(), 5u);
  EXPECT_EQ(summary.CountWithStatus(kStatusDone), 2);
  EXPECT_EQ(summary.rows[0].statusText, u"done.docx");
  EXPECT_NE(summary.rows[0].outputPath.find(u"done.docx"), WString::npos);
  EXPECT_EQ(summary.rows[1].status, kStatusSkipped);
  EXPECT_EQ(summary.rows[1].statusText, u"Skipped");
  EXPECT_NE(summary.rows[1].sentence.find(u"locked by a password"), WString::npos);
  EXPECT_EQ(summary.rows[2].statusText, u"Failed: folder is read-only");
  EXPECT_EQ(summary.rows[2].sentence, rows_[3].reason);
  EXPECT_EQ(summary.rows[4].statusText, u"Failed");  // a sentence with no short cause
  EXPECT_EQ(entries_.FindByNumber(3)->StatusText(), u"Failed: folder is read-only");
  EXPECT_EQ(summary.Noted().size(), 3u);
}

// The converter alone.
class Recorder : public ConvertListener {
 public:
  void OnConvertProgress(const ConvertProgress& progress) override {
    std::lock_guard<std::mutex> hold(lock);
    reports.push_back(progress);
    changed.notify_all();
  }
  std::mutex lock;
  std::condition_variable changed;
  std::vector<ConvertProgress> reports;
};

class BlockingDriver : public JobDriver {
 public:
  JobOutcome ConvertJob(const CConversionJob& job, JobControl& control) override {
    started.fetch_add(1);
    // Runs until cancelled, as a long conversion would.
    while (!control.CheckCancel()) std::this_thread::yield();
    lastRow = job.row;
    return {kConvertCancelled, {}};
  }
  std::atomic<int> started{0};
  std::atomic<int> lastRow{0};
};

TEST(Converter, EmptyListNeitherClearsCancelNorWakes) {
  Recorder recorder;
  auto driver = std::make_unique<BlockingDriver>();
  BlockingDriver& d = *driver;
  CConverter converter(std::move(driver), recorder);
  converter.Start();
  converter.Cancel();
  converter.EnqueueJobs({});
  EXPECT_TRUE(converter.IsCancelRequested());
  EXPECT_EQ(d.started.load(), 0);
  CConversionJob job;
  job.row = 4;
  converter.EnqueueJobs({job});  // clears the cancel; the job runs until cancelled again
  while (d.started.load() == 0) std::this_thread::yield();
  converter.Cancel();
  std::unique_lock<std::mutex> hold(recorder.lock);
  recorder.changed.wait(hold, [&] { return !recorder.reports.empty(); });
  EXPECT_EQ(recorder.reports[0].row, 4);
  EXPECT_EQ(recorder.reports[0].kind, kConvertCancelled);
}

TEST(Converter, DestroyingWhileAJobRunsStopsAndJoinsTheWorker) {
  Recorder recorder;
  auto driver = std::make_unique<BlockingDriver>();
  BlockingDriver& d = *driver;
  {
    CConverter converter(std::move(driver), recorder);
    converter.Start();
    CConversionJob job;
    job.row = 1;
    converter.EnqueueJobs({job});
    while (d.started.load() == 0) std::this_thread::yield();
  }
  SUCCEED();
}

TEST(Converter, DestroyingAnIdleOrUnstartedConverterIsClean) {
  Recorder recorder;
  { CConverter unstarted(std::make_unique<BlockingDriver>(), recorder); }
  {
    CConverter idle(std::make_unique<BlockingDriver>(), recorder);
    idle.Start();
  }
  EXPECT_TRUE(recorder.reports.empty());
}

}  // namespace

namespace {

// Each row's note as the window last showed it, and the end-of-batch list.
TEST_F(BatchTest, EveryRowThatFailedWasSkippedOrLostPagesSaysWhy) {
  AddEntry("fails.pdf", 1);
  AddEntry("locked.pdf", 1, true);
  AddEntry("holes.pdf", 3);
  AddEntry("fine.pdf", 1);
  AddEntry("bombs.pdf", 9);
  AddEntry("drawings.pdf", 4);
  rows_[1].result = kConvertFailed;
  rows_[1].reason = u"Could not write \"/o/x.docx\": no space left on the device.";
  rows_[3].emptyPages = 2;
  rows_[3].reason = u"2 pages could not be read and are empty.";
  rows_[5].emptyPages = 4;
  rows_[5].lostPages = {{PageLossCause::kTimedOut, {2, 3, 4}}, {PageLossCause::kUnreadable, {9}}};
  rows_[5].picturesNotDrawn = {6, 7};
  rows_[6].reason =
      u"the pictures of page 3 could not be drawn and were left out: the time limit "
      u"of a page (60 seconds) ran out";
  rows_[6].picturesNotDrawn = {3};
  rows_[6].readInPart = {2};
  ASSERT_TRUE(RunBatch());

  EXPECT_EQ(window_.rowNotes[1].first, RowNoteKind::kError);
  EXPECT_EQ(window_.rowNotes[1].second, rows_[1].reason);
  EXPECT_EQ(window_.rowNotes[2].first, RowNoteKind::kError);
  EXPECT_NE(window_.rowNotes[2].second.find(u"locked by a password"), WString::npos);
  EXPECT_EQ(window_.rowNotes[3].first, RowNoteKind::kWarning);
  EXPECT_EQ(FinalStatus(3), kStatusDone);
  EXPECT_EQ(entries_.FindByNumber(3)->EmptyPages(), 2);
  EXPECT_NE(entries_.FindByNumber(3)->StatusText().find(u"(2 empty)"), WString::npos);
  EXPECT_EQ(window_.rowNotes[4].first, RowNoteKind::kNone);
  // Pages lost by cause, in the window's words.
  EXPECT_EQ(FinalStatus(5), kStatusDone);
  EXPECT_EQ(window_.rowNotes[5].first, RowNoteKind::kWarning);
  EXPECT_EQ(window_.rowNotes[5].second,
            u"done, pages 2–4 could not be read: the time limit of a page ran out; page 9 could "
            u"not be read: damaged or unsupported content; the pictures of pages 6–7 could not be "
            u"drawn and were left out");
  // Pictures left out of pages that were kept, and pages read in part, in the window's words too.
  EXPECT_EQ(FinalStatus(6), kStatusDone);
  EXPECT_EQ(entries_.FindByNumber(6)->StatusText().find(u"empty"), WString::npos);
  EXPECT_EQ(window_.rowNotes[6].first, RowNoteKind::kWarning);
  // A page read only in part is named before them, and counts as short in the row.
  EXPECT_EQ(window_.rowNotes[6].second,
            u"done, page 2 could be read only in part: its content is damaged; the pictures of "
            u"page 3 could not be drawn and were left out");
  EXPECT_EQ(entries_.FindByNumber(6)->PagesReadInPart(), 1);

  ASSERT_EQ(window_.batchNotes.size(), 1u);
  const std::vector<BatchNote>& notes = window_.batchNotes[0];
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[3].sentence, window_.rowNotes[5].second);
  EXPECT_EQ(notes[4].sentence, window_.rowNotes[6].second);
  EXPECT_EQ(notes[0].row, 1);
  EXPECT_EQ(notes[1].row, 2);
  EXPECT_EQ(notes[2].row, 3);
  EXPECT_EQ(notes[2].sentence, rows_[3].reason);

  // The next batch starts with clean rows.
  rows_.clear();
  entries_.FindByNumber(2)->SetPasswords(u"pw", u"pw");
  ASSERT_TRUE(RunBatch());
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(window_.rowNotes[row].first, RowNoteKind::kNone);
  EXPECT_EQ(window_.batchNotes.size(), 1u);
}

// Convert with nothing convertible in the list still tells the user why nothing happened.
TEST_F(BatchTest, ConvertWithEveryRowLockedSaysWhy) {
  AddEntry("one.pdf", 1, true);
  AddEntry("two.pdf", 1, true);
  ASSERT_TRUE(RunBatch());
  EXPECT_TRUE(SeenRows().empty());
  ASSERT_EQ(window_.batchNotes.size(), 1u);
  ASSERT_EQ(window_.batchNotes[0].size(), 2u);
  for (const BatchNote& note : window_.batchNotes[0]) {
    EXPECT_EQ(note.kind, RowNoteKind::kError);
    EXPECT_NE(note.sentence.find(u"type the password"), WString::npos);
  }
}

}  // namespace
