#include "app/core/batch_control.h"

#include <sys/stat.h>

#include "app/core/entry_status.h"
#include "app/core/format_names.h"
#include "foundation/paths.h"

bool IsExistingFolder(const WString& path) {
  WString trimmed = path;
  if (trimmed.size() > 1 && trimmed.back() == u'/') trimmed.pop_back();
  std::string native;
  if (!NativePath(trimmed, native)) return false;
  struct stat info;
  return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

BatchControl::BatchControl(CFileEntryList& entries, JobQueue& queue, BatchWindow& window)
    : entries_(entries), queue_(queue), window_(window) {}

void BatchControl::SetStatus(CFileEntry& entry, EntryStatus status, const WString& text) {
  entry.SetStatus(status, text);
  window_.ShowRowStatus(entry.Number(), status, text);
}

bool BatchControl::OnConvert(const WString& outputFolder) {
  if (converting_) return false;
  if (!IsExistingFolder(outputFolder)) {
    window_.ShowOutputFolderMissing();
    return false;
  }
  outputFolder_ = outputFolder;
  converting_ = true;
  cancelRequested_ = false;
  const WString waiting = window_.LoadString(kStringWaiting);
  for (int row = 1, count = entries_.Count(); row <= count; ++row) {
    if (CFileEntry* entry = entries_.FindByNumber(row)) SetStatus(*entry, kStatusWaiting, waiting);
  }
  queue_.ClearNoTextFiles();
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
    if (!entry) {
      FinishBatch();
      return;
    }
    window_.SelectRow(row);
    if (!entry->IsUsable()) {
      SetStatus(*entry, kStatusSkipped, window_.LoadString(kStringSkipped));
      continue;
    }
    currentRow_ = row;
    CConversionJob job;
    if (!BuildConversionJob(*entry, outputFolder_, window_.LoadString(kStringAllPages), job)) {
      // No output name could be claimed (the folder vanished or is not writable).
      SetStatus(*entry, kStatusFailed, window_.LoadString(kStringFailed));
      continue;
    }
    SetStatus(*entry, kStatusConverting, window_.LoadString(kStringConverting));
    queue_.EnqueueJobs({job});
    return;
  }
}

void BatchControl::OnConvertProgress(const ConvertProgress& progress) {
  if (!converting_) return;
  switch (progress.kind) {
    case kConvertDone:
    case kConvertFailed: {
      window_.SetProgress(100);
      if (progress.row != currentRow_) return;
      if (CFileEntry* entry = entries_.FindByNumber(progress.row)) {
        if (progress.kind == kConvertDone) {
          if (!progress.outputPath.empty()) entry->SetOutputPath(progress.outputPath);
          SetStatus(*entry, kStatusDone, entry->GetShortOutputName());
        } else {
          SetStatus(*entry, kStatusFailed, window_.LoadString(kStringFailed));
        }
      }
      if (cancelRequested_) {
        FinishBatch();
      } else {
        StartNextJob(progress.row + 1);
      }
      return;
    }
    case kConvertCancelled: FinishBatch(); return;
    case kConvertProgress: {
      if (progress.row != currentRow_) return;
      const float percent = progress.fraction * 100.0f;
      if (percent >= 0.0f && percent <= 100.0f) window_.SetProgress(static_cast<int>(percent));
      return;
    }
    default: return;
  }
}

void BatchControl::OnCancel() {
  if (!converting_) return;
  cancelRequested_ = true;
  queue_.Cancel();
}

void BatchControl::FinishBatch() {
  converting_ = false;
  cancelRequested_ = false;
  currentRow_ = 0;
  const std::vector<WString> noText = queue_.NoTextFiles();
  if (!noText.empty()) window_.ShowNoTextFiles(noText);
  entries_.ForEach([](CFileEntry& entry) {
    if (entry.Status() >= kStatusWaiting && entry.Status() <= kStatusConverting) {
      entry.SetStatus(kStatusReady, GetFormatName(entry.Options().format));
    }
  });
  for (int row = 1, count = entries_.Count(); row <= count; ++row) {
    if (CFileEntry* entry = entries_.FindByNumber(row)) {
      window_.ShowRowStatus(row, entry->Status(), entry->StatusText());
    }
  }
  window_.UpdateControlStates();
}
