/*
 * Keeps the file entries behind one mutex: the basic operations lock it themselves, and the
 * apply-to-all setters reach the entries through ForEach, which locks for them. Remove goes by
 * place in the list and FindByNumber by the number stored in the entry, so a removal leaves a gap
 * in the numbers until Renumber closes it.
 */
#include "app/core/file_entry_list.h"

#include <iterator>

#include "app/core/output_format.h"

void CFileEntryList::Append(std::unique_ptr<CFileEntry> entry) {
  // A null entry is dropped here, so the loops below can dereference without a check.
  if (!entry) return;
  std::lock_guard<std::mutex> hold(lock_);
  entries_.push_back(std::move(entry));
}

void CFileEntryList::Remove(int position) {
  // Declared outside the locked block so that the entry's destructor runs after the mutex is
  // released.
  std::unique_ptr<CFileEntry> doomed;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (position < 1 || static_cast<std::size_t>(position) > entries_.size()) return;
    auto it = std::next(entries_.begin(), position - 1);
    doomed = std::move(*it);
    entries_.erase(it);
  }
}

void CFileEntryList::Clear() {
  // Declared before the guard and so destroyed after it: the entries are deleted with the mutex
  // already free.
  std::list<std::unique_ptr<CFileEntry>> doomed;
  std::lock_guard<std::mutex> hold(lock_);
  doomed.swap(entries_);
}

int CFileEntryList::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return static_cast<int>(entries_.size());
}

CFileEntry* CFileEntryList::FindByNumber(int number) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (const auto& entry : entries_) {
    if (entry->Number() == number) return entry.get();
  }
  return nullptr;
}

void CFileEntryList::Renumber() {
  std::lock_guard<std::mutex> hold(lock_);
  const int count = static_cast<int>(entries_.size());
  // Step i gives number i to the entry with the smallest number above i - 1; entries already done
  // hold 1 to i - 1 and are passed over. Numbers 1, 3, 4 become 1, 2, 3. This relies on distinct
  // numbers from 1 up.
  for (int i = 1; i <= count; ++i) {
    CFileEntry* smallest = nullptr;
    for (const auto& entry : entries_) {
      if (entry->Number() > i - 1 && (!smallest || entry->Number() < smallest->Number())) {
        smallest = entry.get();
      }
    }
    if (smallest) smallest->SetNumber(i);
  }
}

// The mutex is not recursive, so `visit` must not call back into the list.
void CFileEntryList::ForEach(const std::function<void(CFileEntry&)>& visit) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const auto& entry : entries_) visit(*entry);
}

void CFileEntryList::SetOcrForAll(bool on, int languageIndex) {
  ForEach([&](CFileEntry& entry) {
    if (entry.Options().format == kFormatJpeg) return;
    entry.Options().ocr = on;
    entry.Options().ocrLanguage = languageIndex;
  });
}

void CFileEntryList::SetExcelOptionsForAll(const SheetOptions& options) {
  ForEach([&](CFileEntry& entry) { entry.Options().excel = options; });
}

void CFileEntryList::SetCsvOptionsForAll(const SheetOptions& options) {
  ForEach([&](CFileEntry& entry) { entry.Options().csv = options; });
}

void CFileEntryList::SetEpubOptionsForAll(bool blankLine, bool keepImages, bool tablesAsImages) {
  ForEach([&](CFileEntry& entry) {
    entry.Options().epubBlankLine = blankLine;
    entry.Options().epubKeepImages = keepImages;
    entry.Options().epubTablesAsImages = tablesAsImages;
  });
}

void CFileEntryList::SetImageDpiForAll(int dpi) {
  ForEach([&](CFileEntry& entry) { entry.Options().imageDpi = dpi; });
}

void CFileEntryList::SetPageNumbersForAll(bool on) {
  ForEach([&](CFileEntry& entry) { entry.Options().showPageNumbers = on; });
}
