#pragma once
// The marked areas of one file entry as the area tool and the area commands change them: adding
// and removing areas (the automatic table detection of a page ends with its first table area),
// rows, columns and layouts applied to all pages, and area templates saved and loaded. Every
// operation that destroys areas resets the area tool (and tells it of each area as it goes), so
// it never keeps one.
#include <functional>
#include <memory>

#include "app/core/file_entry.h"
#include "layout/areas/area_template.h"
#include "preview/area_tool.h"

// The entry's lists for the area operations; `tool` (may be null) forgets removed areas.
AreaPages EntryAreaPages(CFileEntry& entry, CAreaTool* tool);

// Appends the area to its page (ownership passes); a table area ends the page's automatic
// detection. Null, with the area dropped, when the page is not one of the entry's.
CPageArea* AddEntryArea(CFileEntry& entry, std::unique_ptr<CPageArea> area);
// Takes the area out of its page's list and destroys it.
void RemoveEntryArea(CFileEntry& entry, CPageArea* area, CAreaTool* tool);
// Destroys every area of the entry; automatic detection bits stay as they are.
void ClearEntryAreas(CFileEntry& entry, CAreaTool* tool);

// `page` < 1 saves every page. False when the file could not be written.
bool SaveEntryAreaTemplate(CFileEntry& entry, const WString& path, int page);
// Runs the work it is given and returns once it has ended (on another thread, say).
using BlockingRunner = std::function<void(const std::function<void()>&)>;

// `page` < 1 lays an all-pages template page by page, else the template's first page with areas
// on `page`. A refused file changes nothing and answers why. The file is read through `runRead`
// when one is given (the page boxes are asked for beforehand, on the calling thread); the areas
// are always laid on the calling thread.
AreaTemplateProblem LoadEntryAreaTemplate(CFileEntry& entry, const WString& path, int page,
                                          const PageBoxLookup& boxOf, CAreaTool* tool,
                                          const BlockingRunner& runRead = {});
