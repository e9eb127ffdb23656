/*
 * Writes the sst element to disk in one pass: the file is opened on first use, items are appended,
 * and the counts are written last over blanks left in the opening tag. Add and Close both go
 * through Open, so a part without items still comes out as a complete element. After a failure
 * nothing more is written and Close returns false.
 */
#include "writers/xlsx/shared_string_stream.h"

#include <string>

#include "foundation/files.h"
#include "foundation/markup.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "writers/xlsx/sheet_markup.h"

namespace {

// Room kept in the opening tag for the two counts: both attributes with the largest unsigned
// 32-bit values. What they do not fill stays blank, which a start tag may hold before its end.
constexpr std::size_t kCountsRoom = sizeof(" count=\"4294967295\" uniqueCount=\"4294967295\"") - 1;

std::string CountAttributes(int itemCount, int references) {
  std::string text = " count=\"" + std::to_string(references < 0 ? 0 : references) +
                     "\" uniqueCount=\"" + std::to_string(itemCount < 0 ? 0 : itemCount) + "\"";
  // The text must fill the room exactly, because it overwrites bytes in front of the tag's ">".
  // Counts 30 and 12 take 28 of the 44 characters, and 16 blanks follow.
  text.resize(kCountsRoom, ' ');
  return text;
}

}  // namespace

CSharedStringStream::CSharedStringStream(WString path) : path_(std::move(path)) {}

bool CSharedStringStream::Open() {
  if (opened_) return !failed_;
  // Set before the attempt, so a failed opening is not tried again for each item.
  opened_ = true;
  const std::size_t slash = path_.rfind(u'/');
  if (slash != WString::npos && slash > 0) MakeFolder(path_.substr(0, slash));
  std::string native;
  if (!NativePath(path_, native)) {
    failed_ = true;
    return false;
  }
  out_.open(native, std::ios::binary | std::ios::trunc);
  if (!out_) {
    failed_ = true;
    return false;
  }
  Write(XmlDeclaration<char>() + "<sst xmlns=\"" + OfficeSchemaUri("/spreadsheetml/2006/main") +
        "\"");
  countsAt_ = out_.tellp();
  Write(std::string(kCountsRoom, ' ') + ">");
  return !failed_;
}

void CSharedStringStream::Write(const std::string& bytes) {
  if (failed_) return;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out_) failed_ = true;
}

void CSharedStringStream::Add(const std::string& innerMarkup) {
  if (!Open()) return;
  Write(Utf8XmlElement("si").Wrap(innerMarkup));
}

bool CSharedStringStream::Close(int itemCount, int references) {
  if (!Open()) return false;
  Write("</sst>");
  out_.seekp(countsAt_);
  Write(CountAttributes(itemCount, references));
  // Closing flushes buffered bytes, so a write error may show only here.
  out_.close();
  if (out_.fail()) failed_ = true;
  return !failed_;
}
