#include "app/core/file_entry.h"

#include <charconv>
#include <cstdio>

#include "foundation/text.h"
#include "model/page_area.h"

namespace {

const PageAreaList kNoAreas;

WString AfterLastSlash(const WString& path) {
  const std::size_t slash = path.rfind(u'/');
  return slash == WString::npos ? path : path.substr(slash + 1);
}

bool IsLowSurrogate(WChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

CFileEntry::CFileEntry(TableMethod tableDetectMethod) {
  excel.method = tableDetectMethod;
  csv.method = tableDetectMethod;
}

CFileEntry::~CFileEntry() { ClearAreas(); }

void CFileEntry::SetPageCount(int n) {
  if (n < 0 || !pageAreas.empty()) return;
  pageCount = n;
  const auto count = static_cast<std::size_t>(n);
  rotations.assign(count, 0);
  pageOffsets.assign(count, 0.0f);
  pageAreas.resize(count);
  autoDetectPages.assign(count, true);
}

void CFileEntry::SetSizeText(std::int64_t bytes) {
  if (bytes < 0) bytes = 0;
  if (bytes >= 1048576) {
    char buffer[64];
    const float megabytes = static_cast<float>(bytes) / 1048576.0f;
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, megabytes, std::chars_format::fixed, 1);
    sizeText = Utf8ToWide(std::string(buffer, result.ptr)) + u" MB";
  } else if (bytes >= 1024) {
    sizeText = IntToWString(10, static_cast<int>(bytes / 1024)) + u" KB";
  } else {
    sizeText = IntToWString(10, static_cast<int>(bytes)) + u" BYTE";
  }
}

void CFileEntry::SetSourcePath(const WString& path) {
  sourcePath = path;
  fileName = AfterLastSlash(path);
}

void CFileEntry::SetOutputPath(const WString& path) {
  outputPath = path;
  outputFileName = AfterLastSlash(path);
}

WString CFileEntry::GetShortOutputName() const {
  const WString& name = outputFileName;
  if (name.size() <= 18) return name;
  // Never cut a surrogate pair in half.
  std::size_t headEnd = 8;
  if (IsLowSurrogate(name[headEnd])) --headEnd;
  std::size_t tailStart = name.size() - 10;
  if (IsLowSurrogate(name[tailStart])) --tailStart;
  return name.substr(0, headEnd) + u"..." + name.substr(tailStart);
}

const PageAreaList& CFileEntry::GetPageAreas(int page) const {
  if (!IsUsable() || page < 1 || static_cast<std::size_t>(page) > pageAreas.size()) return kNoAreas;
  return pageAreas[static_cast<std::size_t>(page - 1)];
}

PageAreaList* CFileEntry::MutablePageAreas(int page) {
  if (page < 1 || static_cast<std::size_t>(page) > pageAreas.size()) return nullptr;
  return &pageAreas[static_cast<std::size_t>(page - 1)];
}

int CFileEntry::GetPageRotation(int page) const {
  if (!IsUsable() || page < 1 || static_cast<std::size_t>(page) > rotations.size()) return 0;
  return rotations[static_cast<std::size_t>(page - 1)];
}

bool CFileEntry::IsPageAutoDetect(int page) const {
  if (!IsUsable() || page < 1 || static_cast<std::size_t>(page) > autoDetectPages.size()) {
    return false;
  }
  return autoDetectPages[static_cast<std::size_t>(page - 1)];
}

PageSettings CFileEntry::SnapshotPage(int page) const {
  PageSettings settings;
  settings.rotation = GetPageRotation(page);
  settings.autoDetect = IsPageAutoDetect(page);
  for (const CPageArea* area : GetPageAreas(page)) {
    if (!area) continue;
    settings.areas.push_back(area->CopyForPage(area->page));
  }
  return settings;
}

void CFileEntry::ClearAreas() {
  for (PageAreaList& list : pageAreas) {
    for (CPageArea* area : list) delete area;
    list.clear();
  }
}

const char* OcrLanguageCode(int index) {
  static const char* const kCodes[] = {"nld", "eng", "fra", "deu", "ita",
                                       "pol", "por", "rus", "spa", "swe"};
  if (index < 0 || index >= static_cast<int>(std::size(kCodes))) return "eng";
  return kCodes[index];
}
