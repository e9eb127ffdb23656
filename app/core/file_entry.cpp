#include "app/core/file_entry.h"

#include <charconv>
#include <cstdio>

#include "engine/doc_processor.h"
#include "foundation/text.h"
#include "model/page_area.h"
#include "pipeline/page_pipeline.h"
#include "preview/document_page_source.h"
#include "preview/table_detection.h"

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
  if (n < 0 || pageCount > 0) return;
  pageCount = n;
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

const CFileEntry::PageState* CFileEntry::FindPage(int page) const {
  if (!IsUsable()) return nullptr;
  const auto it = pages_.find(page);
  return it == pages_.end() ? nullptr : &it->second;
}

CFileEntry::PageState* CFileEntry::PageForEdit(int page) {
  return HasPage(page) ? &pages_[page] : nullptr;
}

const PageAreaList& CFileEntry::GetPageAreas(int page) const {
  const PageState* state = FindPage(page);
  return state ? state->areas : kNoAreas;
}

PageAreaList* CFileEntry::MutablePageAreas(int page) {
  PageState* state = PageForEdit(page);
  return state ? &state->areas : nullptr;
}

int CFileEntry::GetPageRotation(int page) const {
  const PageState* state = FindPage(page);
  return state ? state->rotation : 0;
}

bool CFileEntry::IsPageAutoDetect(int page) const {
  if (!IsUsable() || !HasPage(page)) return false;
  const PageState* state = FindPage(page);
  return state ? state->autoDetect : true;
}

void CFileEntry::SetPageRotation(int page, int rotation) {
  if (PageState* state = PageForEdit(page)) state->rotation = rotation;
}

void CFileEntry::SetPageAutoDetect(int page, bool on) {
  if (PageState* state = PageForEdit(page)) state->autoDetect = on;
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
  for (auto& [page, state] : pages_) {
    for (CPageArea* area : state.areas) delete area;
    state.areas.clear();
  }
}

bool CFileEntry::Open(const std::string& userPasswordUtf8, const std::string& ownerPasswordUtf8,
                      TextMeasureCallback measure) {
  pageStack =
      std::make_unique<CPageStack>(std::make_unique<DocumentPageSource>(
                                       sourcePath, userPasswordUtf8, ownerPasswordUtf8, measure),
                                   *this);
  pageStack->UpdateExtent();
  return pageStack->PageCount() > 0;
}

PagePoint CFileEntry::GetStackExtent() const {
  return pageStack ? pageStack->GetExtent() : PagePoint{};
}

PagePoint CFileEntry::GetScrollPoints() const {
  return pageStack ? pageStack->GetScrollPoints() : PagePoint{};
}

PagePoint CFileEntry::ViewToPage(ViewPoint point, int page) {
  return pageStack ? pageStack->ViewToPage(point, page) : PagePoint{};
}

int CFileEntry::GetPageOffsetX(int page) const {
  const auto found = pageOffsets_.find(page);
  return found == pageOffsets_.end() ? 0 : found->second;
}

void CFileEntry::RecordPageOffsetX(int page, int offsetX) {
  if (HasPage(page)) pageOffsets_[page] = offsetX;
}

CDocProcessor* CFileEntry::DetectEngine(TextMeasureCallback measure) {
  if (!detectEngine) {
    auto processor = std::make_unique<CDocProcessor>();
    processor->SetMeasureCallback(measure);
    std::string user;
    std::string owner;
    WideToUtf8(userPassword, user);
    WideToUtf8(ownerPassword, owner);
    if (processor->Open(sourcePath, user, owner) < 1) return nullptr;
    detectEngine = std::move(processor);
  }
  return detectEngine.get();
}

void CFileEntry::ReplaceTableAreas(int page, std::vector<std::unique_ptr<CPageArea>> tables) {
  PageState* state = PageForEdit(page);
  if (!state) return;
  for (auto it = state->areas.begin(); it != state->areas.end();) {
    if (*it && (*it)->kind == kAreaTable) {
      delete *it;
      it = state->areas.erase(it);
    } else {
      ++it;
    }
  }
  for (std::unique_ptr<CPageArea>& table : tables) {
    table->page = page;
    state->areas.push_back(table.release());
  }
  state->autoDetect = false;
}

bool CFileEntry::DetectTablesOnPage(int page, TextMeasureCallback measure) {
  if (!HasPage(page) || !IsUsable()) return false;
  CDocProcessor* processor = DetectEngine(measure);
  if (!processor) return false;
  std::optional<PageAreas> tables = DetectPageTables(*processor, page);
  if (!tables) return false;
  ReplaceTableAreas(page, std::move(*tables));
  return true;
}

bool CFileEntry::AnalyzeTableArea(CPageArea& area, bool byData, bool byEachValue,
                                  TextMeasureCallback measure) {
  if (!HasPage(area.page) || !IsUsable()) return false;
  CDocProcessor* processor = DetectEngine(measure);
  if (!processor) return false;
  return AnalyzePreviewTableArea(*processor, area.page, area,
                                 AreaAnalysisGrids(byData, byEachValue));
}

TableGridOptions AreaAnalysisGrids(bool byData, bool byEachValue) {
  TableGridOptions grids;
  grids.dataStructureGrid = byData && !byEachValue;
  grids.individualDataGrid = byData && byEachValue;
  return grids;
}

const char* OcrLanguageCode(int index) {
  static const char* const kCodes[] = {"nld", "eng", "fra", "deu", "ita",
                                       "pol", "por", "rus", "spa", "swe"};
  if (index < 0 || index >= static_cast<int>(std::size(kCodes))) return "eng";
  return kCodes[index];
}
