/*
 * Keeps the user's page changes in a sparse map, where a page without an entry stands for the
 * defaults. Reads go through FindPage, which answers null for an unreadable file, so stored edits
 * are hidden but kept until it is readable again. Edits go through PageForEdit, which checks the
 * page range but not readability and adds an entry on first use.
 */
#include "app/core/page_edits.h"

#include "model/page_area.h"

namespace {

// Areas returns a reference, so pages without state need a list that outlives the call.
const PageAreaList kNoAreas;

}  // namespace

PageEdits::~PageEdits() { ClearAreas(); }

const PageEdits::PageState* PageEdits::FindPage(int page) const {
  if (!readable_) return nullptr;
  const auto it = pages_.find(page);
  return it == pages_.end() ? nullptr : &it->second;
}

PageEdits::PageState* PageEdits::PageForEdit(int page) {
  return HasPage(page) ? &pages_[page] : nullptr;
}

const PageAreaList& PageEdits::Areas(int page) const {
  const PageState* state = FindPage(page);
  return state ? state->areas : kNoAreas;
}

PageAreaList* PageEdits::MutableAreas(int page) {
  PageState* state = PageForEdit(page);
  return state ? &state->areas : nullptr;
}

int PageEdits::Rotation(int page) const {
  const PageState* state = FindPage(page);
  return state ? state->rotation : 0;
}

bool PageEdits::AutoDetect(int page) const {
  // A page without an entry has detection on, so unreadable and out-of-range pages must be sorted
  // out first.
  if (!readable_ || !HasPage(page)) return false;
  const PageState* state = FindPage(page);
  return state ? state->autoDetect : true;
}

void PageEdits::SetRotation(int page, int rotation) {
  if (PageState* state = PageForEdit(page)) state->rotation = rotation;
}

void PageEdits::SetAutoDetect(int page, bool on) {
  if (PageState* state = PageForEdit(page)) state->autoDetect = on;
}

PageSettings PageEdits::Snapshot(int page) const {
  PageSettings settings;
  settings.rotation = Rotation(page);
  settings.autoDetect = AutoDetect(page);
  for (const std::unique_ptr<CPageArea>& area : Areas(page)) {
    if (!area) continue;
    settings.areas.push_back(area->CopyForPage(area->page));
  }
  return settings;
}

void PageEdits::ClearAreas() {
  // The entries stay, so rotations and detection bits survive.
  for (auto& [page, state] : pages_) state.areas.clear();
}

void PageEdits::ReplaceTableAreas(int page, std::vector<std::unique_ptr<CPageArea>> tables) {
  PageState* state = PageForEdit(page);
  if (!state) return;
  for (auto it = state->areas.begin(); it != state->areas.end();) {
    if (*it && (*it)->kind == kAreaTable) {
      // erase gives the iterator after the removed area, so only the other branch advances.
      it = state->areas.erase(it);
    } else {
      ++it;
    }
  }
  for (std::unique_ptr<CPageArea>& table : tables) {
    table->page = page;
    state->areas.push_back(std::move(table));
  }
  state->autoDetect = false;
}
