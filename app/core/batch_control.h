#pragma once
// A batch converts the rows of the file list one after another. The next row's job is built
// only when the previous row's result arrives, so the queue never holds more than one job and
// the rows convert strictly in order. Every call here runs on the main thread; the window
// forwards the worker's reports to OnConvertProgress and waits for it.
#include <vector>

#include "app/core/conversion_job.h"
#include "app/core/converter.h"
#include "app/core/entry_status.h"
#include "app/core/failure_cause.h"
#include "app/core/file_entry_list.h"

// One row as the end of a batch lists it: its status as the row said it when the batch ended,
// and its note (why it failed or was skipped, or what a converted file lost).
struct BatchNote {
  int row = 0;
  WString sourcePath;
  RowNoteKind kind = RowNoteKind::kNone;
  WString sentence;
  EntryStatus status = kStatusReady;
  WString statusText;
  WString outputPath;  // a converted row's output
};

// What a batch did, shown once when it ends.
struct BatchSummary {
  std::vector<BatchNote> rows;       // every row of the list, in order
  std::vector<WString> noTextFiles;  // converted files in which no text was found
  WString outputFolder;
  bool cancelled = false;

  // The rows that failed, were skipped or lost content.
  std::vector<BatchNote> Noted() const;
  int CountWithStatus(EntryStatus status) const;
};

// What the batch shows; the main window implements it.
class BatchWindow {
 public:
  virtual ~BatchWindow() = default;
  // Row numbers are 1-based list numbers.
  virtual void ShowRowStatus(int row, EntryStatus status, const WString& text) = 0;
  // Makes the row the only selected one and brings it into view.
  virtual void SelectRow(int row) = 0;
  // Progress bar position, 0..100.
  virtual void SetProgress(int percent) = 0;
  virtual void ShowOutputFolderMissing() = 0;
  // The row's note: its sentence where the row can show more than its status (a tooltip), and a
  // warning or error look; kNone clears both.
  virtual void ShowRowNote(int /*row*/, RowNoteKind /*kind*/, const WString& /*sentence*/) {}
  // Once a batch ends, finished or cancelled: what became of every row, in one place.
  virtual void ShowBatchSummary(const BatchSummary& /*summary*/) {}
  virtual void UpdateControlStates() = 0;
  // The text of a string number in the interface language.
  virtual WString LoadString(int number) { return StatusStringText(number); }
  // The status of a cancelled row, and the short cause after "Failed", in the interface language.
  virtual WString CancelledText() { return u"Cancelled"; }
  virtual WString CauseText(FailureCause cause) { return FailureCauseText(cause); }
};

// True when the path (one trailing "/" ignored) names an existing folder.
bool IsExistingFolder(const WString& path);

class BatchControl {
 public:
  BatchControl(CFileEntryList& entries, JobQueue& queue, BatchWindow& window);

  // The Convert button. False (and nothing changes) when the output folder does not exist.
  bool OnConvert(const WString& outputFolder);
  // A report of the worker.
  void OnConvertProgress(const ConvertProgress& progress);
  // The Cancel button. The rows change when the worker answers; a cancel that arrives between
  // two jobs still ends the batch at the next result.
  void OnCancel();

  bool IsConverting() const { return converting_; }

 private:
  void StartNextJob(int row);
  void FinishBatch();
  // "Failed", or "Failed: <short cause>" when the sentence has one.
  WString FailedText(const WString& sentence);
  // The rows still waiting or converting when a cancel ends the batch.
  void MarkUnfinishedCancelled();
  BatchSummary SummaryOfRows() const;
  void SetStatus(CFileEntry& entry, EntryStatus status, const WString& text);
  void SetNote(CFileEntry& entry, RowNoteKind kind, const WString& sentence,
               PagesShort pagesShort = {});
  // "done, pages 2–4 could not be read: <cause>; page 5 could be read only in part: its content
  // is damaged; the pictures of page 6 could not be drawn and were left out" in the window's
  // language, for a done job's report.
  WString PagesLostSentence(const ConvertProgress& progress);

  CFileEntryList& entries_;
  JobQueue& queue_;
  BatchWindow& window_;
  WString outputFolder_;
  bool converting_ = false;
  bool cancelRequested_ = false;
  int currentRow_ = 0;
};
