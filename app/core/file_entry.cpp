/*
 * Stores the state of one list row and keeps what depends on it in step: a path sets its file
 * name, a byte count becomes a size text, the page count is passed on to the page edits, and a
 * change of lock or passwords decides whether those edits can be read.
 */
#include "app/core/file_entry.h"

#include <charconv>
#include <cstdio>

#include "foundation/text.h"

namespace {

WString AfterLastSlash(const WString& path) {
  // "/a/b.pdf" gives "b.pdf"; a path ending in a slash gives an empty name.
  const std::size_t slash = path.rfind(u'/');
  return slash == WString::npos ? path : path.substr(slash + 1);
}

bool IsLowSurrogate(WChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

CFileEntry::CFileEntry(TableMethod tableDetectMethod) {
  options_.excel.method = tableDetectMethod;
  options_.csv.method = tableDetectMethod;
}

void CFileEntry::SetPageCount(int n) {
  // A count of 0 does not use up the one accepted call: a later positive count still gets through.
  if (n < 0 || pageCount_ > 0) return;
  pageCount_ = n;
  edits_.SetPageCount(n);
}

void CFileEntry::SetSizeText(std::int64_t bytes) {
  if (bytes < 0) bytes = 0;
  // 1572864 bytes give "1.5 MB", while 1048575 give "1023 KB", since the integer division below
  // drops the remainder.
  if (bytes >= 1048576) {
    char buffer[64];
    const float megabytes = static_cast<float>(bytes) / 1048576.0f;
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, megabytes, std::chars_format::fixed, 1);
    // to_chars writes no terminating null, so result.ptr marks the end.
    sizeText_ = Utf8ToWide(std::string(buffer, result.ptr)) + u" MB";
  } else if (bytes >= 1024) {
    sizeText_ = IntToWString(10, static_cast<int>(bytes / 1024)) + u" KB";
  } else {
    sizeText_ = IntToWString(10, static_cast<int>(bytes)) + u" BYTE";
  }
}

void CFileEntry::SetSourcePath(const WString& path) {
  sourcePath_ = path;
  fileName_ = AfterLastSlash(path);
}

void CFileEntry::SetOutputPath(const WString& path) {
  outputPath_ = path;
  outputFileName_ = AfterLastSlash(path);
}

void CFileEntry::SetPasswords(const WString& user, const WString& owner) {
  userPassword_ = user;
  ownerPassword_ = owner;
  UpdateReadable();
}

void CFileEntry::SetLocked(bool locked) {
  locked_ = locked;
  UpdateReadable();
}

void CFileEntry::SetStatus(EntryStatus status, const WString& text) {
  status_ = status;
  statusText_ = text;
}

WString CFileEntry::GetShortOutputName() const {
  const WString& name = outputFileName_;
  // Beyond this return the name has at least 19 UTF-16 units, so both cut positions lie inside it
  // and the tail starts after the head.
  if (name.size() <= 18) return name;
  // Never cut a surrogate pair in half.
  std::size_t headEnd = 8;
  // Stepping back moves the whole pair out of the head; for the tail below, it takes the whole
  // pair in.
  if (IsLowSurrogate(name[headEnd])) --headEnd;
  std::size_t tailStart = name.size() - 10;
  if (IsLowSurrogate(name[tailStart])) --tailStart;
  return name.substr(0, headEnd) + u"..." + name.substr(tailStart);
}

void CFileEntry::SetNote(RowNoteKind kind, const WString& sentence, PagesShort pagesShort) {
  noteKind_ = kind;
  note_ = sentence;
  pagesShort_ = pagesShort;
}
