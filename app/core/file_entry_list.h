#pragma once
// The main window's files, numbered 1, 2, 3, ... in list order. The list owns its entries; a
// lock serialises the main thread's changes with lookups from other threads.
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "app/core/file_entry.h"

class CFileEntryList {
 public:
  CFileEntryList() = default;
  ~CFileEntryList() { Clear(); }
  CFileEntryList(const CFileEntryList&) = delete;
  CFileEntryList& operator=(const CFileEntryList&) = delete;

  // Adds at the end; the caller has numbered the entry Count() + 1.
  void Append(std::unique_ptr<CFileEntry> entry);
  // Removes and deletes the entry at the 1-based position; nothing when there is none. The
  // caller renumbers afterwards.
  void Remove(int position);
  void Clear();
  int Count() const;
  // The first entry whose number is `number`, or null. Valid until that entry is removed.
  CFileEntry* FindByNumber(int number) const;
  // Numbers become 1..Count() in their previous order.
  void Renumber();

  // Calls `visit` for every entry in list order, under the lock.
  void ForEach(const std::function<void(CFileEntry&)>& visit);

  // Apply-to-all setters.
  void SetOcrForAll(bool on, int languageIndex);  // leaves page-picture entries alone
  void SetExcelOptionsForAll(const SheetOptions& options);
  void SetCsvOptionsForAll(const SheetOptions& options);
  void SetEpubOptionsForAll(bool blankLine, bool keepImages, bool tablesAsImages);
  void SetImageDpiForAll(int dpi);
  void SetPageNumbersForAll(bool on);

 private:
  mutable std::mutex lock_;
  std::list<std::unique_ptr<CFileEntry>> entries_;
};
