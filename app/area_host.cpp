/*
 * Connects the area tool to the selected file. Requests about the file look up the entry through
 * UsableEntry and then go to the entry functions or to a callback, and a callback that was not set
 * is skipped. tool_ starts null, so SetTool has to come before the notices and the removal of a
 * single area can work. The entry functions that destroy areas get tool_ as well, so that it can
 * let go of them.
 */
#include "app/area_host.h"

#include "layout/areas/page_area_ops.h"

CFileEntry* MainWindowAreaHost::UsableEntry() const {
  CFileEntry* entry = selectedEntry_ ? selectedEntry_() : nullptr;
  return entry != nullptr && entry->IsUsable() ? entry : nullptr;
}

int MainWindowAreaHost::PageAtViewPoint(ViewPoint point) {
  if (UsableEntry() == nullptr || !geometry_.pageAt) return 0;
  // The preview's answer is checked against the entry: in a 12-page file, 13 becomes 0, the value
  // for no page.
  const int page = geometry_.pageAt(point);
  return page >= 1 && page <= UsableEntry()->PageCount() ? page : 0;
}

PagePoint MainWindowAreaHost::ViewToPage(ViewPoint point, int page) {
  if (UsableEntry() == nullptr || !geometry_.viewToPage || page < 1) return {};
  return geometry_.viewToPage(point, page);
}

int MainWindowAreaHost::PageRotation(int page) {
  const CFileEntry* entry = UsableEntry();
  return entry != nullptr ? entry->Edits().Rotation(page) : 0;
}

AreaList* MainWindowAreaHost::PageAreas(int page) {
  CFileEntry* entry = UsableEntry();
  return entry != nullptr ? entry->Edits().MutableAreas(page) : nullptr;
}

// Ownership passes in either way, so without a usable file the area is destroyed.
CPageArea* MainWindowAreaHost::AddPageArea(std::unique_ptr<CPageArea> area) {
  CFileEntry* entry = UsableEntry();
  return entry != nullptr ? AddEntryArea(*entry, std::move(area)) : nullptr;
}

void MainWindowAreaHost::AnalyzeTableArea(CPageArea& area, AreaAnalysis analysis) {
  CFileEntry* entry = UsableEntry();
  if (entry != nullptr && analysis_) analysis_(*entry, area, analysis);
}

void MainWindowAreaHost::ShowModifyTips() {
  // Without the leading :: the name would find this member, which hides the free function.
  if (tool_ != nullptr) ::ShowModifyTips(ui_, parent_, *tool_);
}

void MainWindowAreaHost::AskSwitchToBorderMethod() {
  if (tool_ != nullptr) ::AskSwitchToBorderMethod(ui_, parent_, UsableEntry(), *tool_);
}

void MainWindowAreaHost::SetCursor(AreaCursor cursor) {
  if (cursor_) cursor_(cursor);
}

void MainWindowAreaHost::EnableButton(AreaButton button, bool enabled) {
  if (enable_) enable_(button, enabled);
}

void MainWindowAreaHost::ShowButton(AreaButton button, bool shown) {
  if (show_) show_(button, shown);
}

bool MainWindowAreaHost::FileAutoDetect() {
  const CFileEntry* entry = UsableEntry();
  // With no file the answer is true, and the order of the tests keeps the null entry from being
  // read.
  return entry == nullptr || entry->Options().autoDetect;
}

bool MainWindowAreaHost::AnyPageHasAreas() {
  const CFileEntry* entry = UsableEntry();
  if (entry == nullptr) return false;
  for (int page = 1; page <= entry->PageCount(); ++page)
    if (!entry->Edits().Areas(page).empty()) return true;
  return false;
}

void MainWindowAreaHost::RemoveCurrentArea() {
  CFileEntry* entry = UsableEntry();
  if (entry != nullptr && tool_ != nullptr) RemoveEntryArea(*entry, tool_->CurrentArea(), tool_);
  // Disabled in every case, also when there was no file or no current area.
  EnableButton(AreaButton::kDeleteGrid, false);
}

void MainWindowAreaHost::ClearAreas() {
  if (CFileEntry* entry = UsableEntry()) ClearEntryAreas(*entry, tool_);
  EnableButton(AreaButton::kDeleteGrid, false);
}

void MainWindowAreaHost::ApplyRowToAllTableAreas(float offset) {
  // The AreaPages value holds a reference to the entry, so it is built for this one call and not
  // kept.
  if (CFileEntry* entry = UsableEntry())
    ::ApplyRowToAllTableAreas(EntryAreaPages(*entry, tool_), offset);
}

void MainWindowAreaHost::ApplyColumnToAllTableAreas(float offset) {
  if (CFileEntry* entry = UsableEntry())
    ::ApplyColumnToAllTableAreas(EntryAreaPages(*entry, tool_), offset);
}

void MainWindowAreaHost::ApplyLayoutToAllPages(int page) {
  CFileEntry* entry = UsableEntry();
  if (entry == nullptr) return;
  ::ApplyLayoutToAllPages(EntryAreaPages(*entry, tool_), page);
  if (tool_ != nullptr) tool_->Reset();
}
