#pragma once
// One PDF file of the main window's list: its paths, passwords, page count and range, status,
// and its conversion options, beside the page edits the preview and the table tools make (marked
// areas, rotations, automatic-detection bits). The preview of the file is the window's
// (PreviewSession), not the entry's.
#include <cstdint>

#include "app/core/conversion_options.h"
#include "app/core/entry_status.h"
#include "app/core/output_format.h"
#include "app/core/page_edits.h"
#include "foundation/wstring.h"

class CFileEntry final {
 public:
  // `tableDetectMethod`: the stored "Table Detect Method" setting, the first method of new
  // Excel and CSV options.
  explicit CFileEntry(TableMethod tableDetectMethod = kTablesByDataStructure);
  CFileEntry(const CFileEntry&) = delete;
  CFileEntry& operator=(const CFileEntry&) = delete;

  // Stores n; every page starts with rotation 0, no areas and automatic detection on. Nothing
  // is stored per page until a page's state changes. Only the first call with a page count
  // has an effect.
  void SetPageCount(int n);
  int PageCount() const { return pageCount_; }
  // "1.5 MB", "1 KB", "1023 BYTE".
  void SetSizeText(std::int64_t bytes);
  const WString& SizeText() const { return sizeText_; }
  // Stores the path and the name after its last "/".
  void SetSourcePath(const WString& path);
  const WString& SourcePath() const { return sourcePath_; }
  const WString& FileName() const { return fileName_; }
  void SetOutputPath(const WString& path);
  const WString& OutputPath() const { return outputPath_; }
  const WString& OutputFileName() const { return outputFileName_; }
  // The output name, or its first 8 and last 10 characters around "..." when it is longer
  // than 18.
  WString GetShortOutputName() const;

  // The typed password is tried as both the user and the owner password.
  void SetPasswords(const WString& user, const WString& owner);
  const WString& UserPassword() const { return userPassword_; }
  const WString& OwnerPassword() const { return ownerPassword_; }
  // A file that needs a password to open.
  void SetLocked(bool locked);
  bool IsLocked() const { return locked_; }
  // A row that needs a password that has not been typed.
  bool IsUsable() const { return !locked_ || !userPassword_.empty() || !ownerPassword_.empty(); }

  // The page range as typed, or the "all pages" text.
  void SetPageRange(const WString& range) { pageRange_ = range; }
  const WString& PageRange() const { return pageRange_; }
  // The 1-based place in the list.
  void SetNumber(int number) { number_ = number; }
  int Number() const { return number_; }
  // The row's status and the text its status column shows.
  void SetStatus(EntryStatus status, const WString& text);
  EntryStatus Status() const { return status_; }
  const WString& StatusText() const { return statusText_; }
  // The sentence of the last conversion's result (why it failed, what it lost) and how many of
  // its pages came out short; cleared as a batch starts.
  void SetNote(RowNoteKind kind, const WString& sentence, PagesShort pagesShort = {});
  RowNoteKind NoteKind() const { return noteKind_; }
  const WString& Note() const { return note_; }
  int EmptyPages() const { return pagesShort_.empty; }
  int PagesReadInPart() const { return pagesShort_.readInPart; }

  // The output format and the options of each format.
  ConversionOptions& Options() { return options_; }
  const ConversionOptions& Options() const { return options_; }

  // The marked areas, rotations and detection bits of the pages; they read untouched while the
  // row is unusable.
  PageEdits& Edits() { return edits_; }
  const PageEdits& Edits() const { return edits_; }

 private:
  // The page edits read untouched while the file cannot be opened.
  void UpdateReadable() { edits_.SetReadable(IsUsable()); }

  WString sourcePath_;
  WString fileName_;
  WString outputPath_;
  WString outputFileName_;
  WString userPassword_;
  WString ownerPassword_;
  int pageCount_ = 0;
  WString pageRange_;
  WString sizeText_ = u"Unknown";
  int number_ = 0;
  EntryStatus status_ = kStatusWaiting;
  WString statusText_ = u"Waiting...";
  bool locked_ = false;
  RowNoteKind noteKind_ = RowNoteKind::kNone;
  WString note_;
  PagesShort pagesShort_;
  ConversionOptions options_;
  PageEdits edits_;
};
