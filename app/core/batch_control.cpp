/*
 * Runs a batch as a chain of calls rather than one long loop. OnConvert marks the rows as waiting
 * and has StartNextJob queue the first job; each result that reaches OnConvertProgress then starts
 * the next row. Running out of rows or a cancel leads to FinishBatch, which resets the state and
 * hands the window a summary. Between these calls, converting_, cancelRequested_ and currentRow_
 * tell which reports still count.
 */
#include "app/core/batch_control.h"

#include <sys/stat.h>

#include <cerrno>

#include "app/core/entry_status.h"
#include "app/core/format_names.h"
#include "app/core/job_reasons.h"
#include "foundation/paths.h"
#include "foundation/text.h"

// Cancelled rows are left out: their notes were cleared when the batch began, and cancelling sets
// only the status.
std::vector<BatchNote> BatchSummary::Noted() const {
  std::vector<BatchNote> noted;
  for (const BatchNote& row : rows) {
    if (row.kind != RowNoteKind::kNone) noted.push_back(row);
  }
  return noted;
}

int BatchSummary::CountWithStatus(EntryStatus status) const {
  int count = 0;
  for (const BatchNote& row : rows) count += row.status == status ? 1 : 0;
  return count;
}

bool IsExistingFolder(const WString& path) {
  WString trimmed = path;
  // The length test keeps the root folder "/" from becoming an empty path.
  if (trimmed.size() > 1 && trimmed.back() == u'/') trimmed.pop_back();
  std::string native;
  if (!NativePath(trimmed, native)) return false;
  struct stat info;
  // stat follows symbolic links, so a link to a folder counts as a folder.
  return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

BatchControl::BatchControl(CFileEntryList& entries, JobQueue& queue, BatchWindow& window)
    : entries_(entries), queue_(queue), window_(window) {}

namespace {

// `text` with its first "%1" (and "%2") replaced.
WString Filled(WString text, const WString& first, const WString& second = {}) {
  for (const auto& [mark, value] : {std::pair<const char16_t*, const WString*>{u"%1", &first},
                                    std::pair<const char16_t*, const WString*>{u"%2", &second}}) {
    const std::size_t at = text.find(mark);
    if (at != WString::npos) text.replace(at, 2, *value);
  }
  return text;
}

}  // namespace

// Builds one clause per group of lost pages, then one for pages read in part and one for missing
// pictures, and puts them all into the "done" text. Empty groups add nothing.
WString BatchControl::PagesLostSentence(const ConvertProgress& progress) {
  WString clauses;
  const auto addClause = [&clauses](const WString& clause) {
    if (!clauses.empty()) clauses += u"; ";
    clauses += clause;
  };
  for (const PageLosses& loss : progress.lostPages) {
    const int form = loss.pages.size() == 1 ? kStringPageLost : kStringPagesLost;
    // Relies on the cause strings being numbered in the order of the cause values: a cause of
    // value 2 takes the string at kStringLostTimedOut + 2.
    const int cause = kStringLostTimedOut + static_cast<int>(loss.cause);
    addClause(
        Filled(window_.LoadString(form), PageRangesText(loss.pages), window_.LoadString(cause)));
  }
  // A list of pages in one of the forms for one page and for several.
  const auto addPagesClause = [&](const std::vector<int>& pages, int onePage, int severalPages) {
    if (pages.empty()) return;
    const int form = pages.size() == 1 ? onePage : severalPages;
    addClause(Filled(window_.LoadString(form), PageRangesText(pages)));
  };
  addPagesClause(progress.readInPart, kStringReadInPartPage, kStringReadInPartPages);
  addPagesClause(progress.picturesNotDrawn, kStringPicturesNotDrawnOnPage,
                 kStringPicturesNotDrawnOnPages);
  return Filled(window_.LoadString(kStringDonePagesLost), clauses);
}

// Changes the entry and the window together, since the summary is later read from the entries and
// must match what the rows showed.
void BatchControl::SetStatus(CFileEntry& entry, EntryStatus status, const WString& text) {
  entry.SetStatus(status, text);
  window_.ShowRowStatus(entry.Number(), status, text);
}

void BatchControl::SetNote(CFileEntry& entry, RowNoteKind kind, const WString& sentence,
                           PagesShort pagesShort) {
  entry.SetNote(kind, sentence, pagesShort);
  window_.ShowRowNote(entry.Number(), kind, sentence);
}

bool BatchControl::OnConvert(const WString& outputFolder) {
  if (converting_) return false;
  if (!IsExistingFolder(outputFolder)) {
    window_.ShowOutputFolderMissing();
    return false;
  }
  // Kept for the whole batch, because the later jobs are built long after this call has returned.
  outputFolder_ = outputFolder;
  converting_ = true;
  cancelRequested_ = false;
  const WString waiting = window_.LoadString(kStringWaiting);
  // Clears the notes as well, or those of an earlier batch would turn up in this one's summary.
  for (int row = 1, count = entries_.Count(); row <= count; ++row) {
    if (CFileEntry* entry = entries_.FindByNumber(row)) {
      SetStatus(*entry, kStatusWaiting, waiting);
      SetNote(*entry, RowNoteKind::kNone, {});
    }
  }
  queue_.ClearNoTextFiles();
  // Can finish the batch before it returns, when the list is empty or no row gets as far as a job.
  // The control states are updated afterwards, so they fit either outcome.
  StartNextJob(1);
  window_.UpdateControlStates();
  return true;
}

void BatchControl::StartNextJob(int row) {
  // A loop rather than recursion: rows that are skipped or fail before their job exists move
  // straight on to the next row.
  for (;; ++row) {
    window_.SetProgress(0);
    CFileEntry* entry = entries_.FindByNumber(row);
    // No entry under this number means the list is past its end, which is how a batch normally
    // finishes.
    if (!entry) {
      FinishBatch();
      return;
    }
    window_.SelectRow(row);
    if (!entry->IsUsable()) {
      SetStatus(*entry, kStatusSkipped, window_.LoadString(kStringSkipped));
      SetNote(*entry, RowNoteKind::kError, PasswordMissingReason(entry->SourcePath()));
      continue;
    }
    currentRow_ = row;
    CConversionJob job;
    // Cleared so that a value left by an earlier call is not reported as the reason if building
    // the job fails.
    errno = 0;
    if (!BuildConversionJob(*entry, outputFolder_, window_.LoadString(kStringAllPages), job)) {
      // No output name could be claimed (the folder vanished or is not writable).
      const WString reason = OutputNameReason(outputFolder_, errno);
      SetStatus(*entry, kStatusFailed, FailedText(reason));
      SetNote(*entry, RowNoteKind::kError, reason);
      continue;
    }
    SetStatus(*entry, kStatusConverting, window_.LoadString(kStringConverting));
    queue_.EnqueueJobs({job});
    return;
  }
}

void BatchControl::OnConvertProgress(const ConvertProgress& progress) {
  // Drops reports that arrive after the batch has ended.
  if (!converting_) return;
  switch (progress.kind) {
    case kConvertDone:
    case kConvertFailed: {
      window_.SetProgress(100);
      if (progress.row != currentRow_) return;
      if (CFileEntry* entry = entries_.FindByNumber(progress.row)) {
        if (progress.kind == kConvertDone) {
          // A report without a path leaves the entry's output path as it was.
          if (!progress.outputPath.empty()) entry->SetOutputPath(progress.outputPath);
          WString text = entry->GetShortOutputName();
          // A done row that lost pages says how many in its own text.
          if (progress.emptyPages > 0)
            text += u" (" + IntToWString(10, progress.emptyPages) + u" empty)";
          SetStatus(*entry, kStatusDone, text);
          // Lost content takes precedence over the report's own reason, which is used only when
          // none of the three lists has pages. Two empty pages and one page read in part are noted
          // as {2, 1}.
          if (!progress.lostPages.empty() || !progress.readInPart.empty() ||
              !progress.picturesNotDrawn.empty())
            SetNote(*entry, RowNoteKind::kWarning, PagesLostSentence(progress),
                    {progress.emptyPages, static_cast<int>(progress.readInPart.size())});
          else if (progress.emptyPages > 0 || !progress.reason.empty())
            SetNote(*entry, RowNoteKind::kWarning, progress.reason, {progress.emptyPages, 0});
        } else {
          const WString reason =
              progress.reason.empty() ? WString(u"The conversion failed.") : progress.reason;
          SetStatus(*entry, kStatusFailed, FailedText(reason));
          SetNote(*entry, RowNoteKind::kError, reason);
        }
      }
      // The job finished although a cancel was asked for: its result is kept, and only the rows
      // after it are cancelled.
      if (cancelRequested_) {
        FinishBatch();
      } else {
        StartNextJob(progress.row + 1);
      }
      return;
    }
    case kConvertCancelled:
      // Set here too, so that FinishBatch marks the remaining rows even if the cancel did not come
      // through OnCancel.
      cancelRequested_ = true;
      FinishBatch();
      return;
    case kConvertProgress: {
      if (progress.row != currentRow_) return;
      const float percent = progress.fraction * 100.0f;
      // The fraction is cut, not rounded: 0.375 shows as 37. Values out of range, and NaN, leave
      // the bar where it is.
      if (percent >= 0.0f && percent <= 100.0f) window_.SetProgress(static_cast<int>(percent));
      return;
    }
    default: return;
  }
}

// Only records the wish and tells the queue; converting_ stays true until a report leads to
// FinishBatch.
void BatchControl::OnCancel() {
  if (!converting_) return;
  cancelRequested_ = true;
  queue_.Cancel();
}

WString BatchControl::FailedText(const WString& sentence) {
  const WString failed = window_.LoadString(kStringFailed);
  const FailureCause cause = CauseOfReason(sentence);
  // An unknown cause gives no words, so the row then says just "Failed" and the full sentence
  // remains in its note.
  const WString words = cause == FailureCause::kUnknown ? WString() : window_.CauseText(cause);
  return words.empty() ? failed : failed + u": " + words;
}

void BatchControl::MarkUnfinishedCancelled() {
  const WString cancelled = window_.CancelledText();
  for (int row = 1, count = entries_.Count(); row <= count; ++row) {
    CFileEntry* entry = entries_.FindByNumber(row);
    // Rows already done, failed or skipped keep their status.
    if (entry && (entry->Status() == kStatusWaiting || entry->Status() == kStatusConverting))
      SetStatus(*entry, kStatusCancelled, cancelled);
  }
}

BatchSummary BatchControl::SummaryOfRows() const {
  BatchSummary summary;
  for (int row = 1, count = entries_.Count(); row <= count; ++row) {
    const CFileEntry* entry = entries_.FindByNumber(row);
    if (!entry) continue;
    summary.rows.push_back({row, entry->SourcePath(), entry->NoteKind(), entry->Note(),
                            entry->Status(), entry->StatusText(),
                            entry->Status() == kStatusDone ? entry->OutputPath() : WString()});
  }
  return summary;
}

// The flags are reset before any call to the window, so IsConverting() is already false when the
// window updates its controls. The cancel flag is copied first because it is still needed below.
void BatchControl::FinishBatch() {
  const bool cancelled = cancelRequested_;
  converting_ = false;
  cancelRequested_ = false;
  currentRow_ = 0;
  if (cancelled) MarkUnfinishedCancelled();
  // Taken before skipped rows return to ready, so the summary says they were skipped.
  BatchSummary summary = SummaryOfRows();
  summary.noTextFiles = queue_.NoTextFiles();
  summary.outputFolder = outputFolder_;
  summary.cancelled = cancelled;
  // The range test depends on the order of the EntryStatus values. Rows within it become ready
  // again, with their format's name as the text.
  entries_.ForEach([](CFileEntry& entry) {
    if (entry.Status() >= kStatusWaiting && entry.Status() <= kStatusConverting) {
      entry.SetStatus(kStatusReady, GetFormatName(entry.Options().format));
    }
  });
  // The loop above changed the entries directly, without telling the window, so each row is shown
  // again here.
  for (int row = 1, count = entries_.Count(); row <= count; ++row) {
    if (CFileEntry* entry = entries_.FindByNumber(row)) {
      window_.ShowRowStatus(row, entry->Status(), entry->StatusText());
    }
  }
  window_.UpdateControlStates();
  // Comes last, when rows and controls are in their final state.
  window_.ShowBatchSummary(summary);
}
