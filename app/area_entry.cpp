#include "app/area_entry.h"

#include <algorithm>
#include <vector>

#include "layout/areas/page_area_ops.h"

AreaPages EntryAreaPages(CFileEntry& entry, CAreaTool* tool) {
  AreaPages pages;
  pages.pageCount = entry.PageCount();
  pages.listOf = [&entry](int page) { return entry.Edits().MutableAreas(page); };
  pages.clearAutoDetect = [&entry](int page) { entry.Edits().SetAutoDetect(page, false); };
  pages.removed = [tool](const CPageArea* area) {
    if (tool != nullptr) tool->Forget(area);
  };
  return pages;
}

CPageArea* AddEntryArea(CFileEntry& entry, std::unique_ptr<CPageArea> area) {
  if (area == nullptr) return nullptr;
  PageAreaList* list = entry.Edits().MutableAreas(area->page);
  if (list == nullptr) return nullptr;
  if (area->kind == kAreaTable) entry.Edits().SetAutoDetect(area->page, false);
  list->push_back(std::move(area));
  return list->back().get();
}

void RemoveEntryArea(CFileEntry& entry, CPageArea* area, CAreaTool* tool) {
  if (area == nullptr) return;
  // Found by address in every list, so an area is never read before it is known to be live.
  for (int page = 1; page <= entry.PageCount(); ++page) {
    PageAreaList* list = entry.Edits().MutableAreas(page);
    if (list == nullptr) continue;
    const auto found = std::find_if(list->begin(), list->end(),
                                    [area](const auto& owned) { return owned.get() == area; });
    if (found == list->end()) continue;
    // Out of the list, the tool told, and only then destroyed as `removed` goes out of scope.
    const std::unique_ptr<CPageArea> removed = std::move(*found);
    list->erase(found);
    if (tool != nullptr) tool->Reset();
    return;
  }
}

void ClearEntryAreas(CFileEntry& entry, CAreaTool* tool) {
  if (tool != nullptr) tool->Reset();
  entry.Edits().ClearAreas();
}

bool SaveEntryAreaTemplate(CFileEntry& entry, const WString& path, int page) {
  return SaveAreaTemplate(path, entry.PageCount(), page,
                          [&entry](int p) -> const AreaList& { return entry.Edits().Areas(p); });
}

namespace {

// The boxes of the pages a template may be laid on, asked for now: the lookup the reader gets
// answers from them alone, so it may run on any thread.
PageBoxLookup CachedPageBoxes(const PageBoxLookup& boxOf, int pageCount, int page) {
  if (!boxOf) return nullptr;
  const int first = page >= 1 ? page : 1;
  const int last = page >= 1 ? page : pageCount;
  std::vector<RectF> boxes;
  for (int p = first; p <= last; ++p) boxes.push_back(boxOf(p));
  return [first, boxes = std::move(boxes)](int p) {
    const long long at = static_cast<long long>(p) - first;
    return at >= 0 && at < static_cast<long long>(boxes.size())
               ? boxes[static_cast<std::size_t>(at)]
               : RectF{};
  };
}

}  // namespace

AreaTemplateProblem LoadEntryAreaTemplate(CFileEntry& entry, const WString& path, int page,
                                          const PageBoxLookup& boxOf, CAreaTool* tool,
                                          const BlockingRunner& runRead) {
  std::vector<AreaTemplatePage> read;
  AreaTemplateProblem problem = AreaTemplateProblem::kNone;
  const int pageCount = entry.PageCount();
  const PageBoxLookup boxes = CachedPageBoxes(boxOf, pageCount, page);
  const auto readFile = [&] { problem = ReadAreaTemplate(path, pageCount, page, boxes, read); };
  if (runRead)
    runRead(readFile);
  else
    readFile();
  if (problem != AreaTemplateProblem::kNone) return problem;
  ApplyAreaTemplate(read, EntryAreaPages(entry, tool), page);
  if (tool != nullptr) tool->Reset();
  return AreaTemplateProblem::kNone;
}
