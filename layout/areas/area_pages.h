#pragma once
// The per-page area lists of one file as the area operations see them: the file owns the lists
// and the areas in them; these callbacks reach them without tying the operations to the file.
#include <functional>

#include "model/page_model.h"

struct AreaPages {
  int pageCount = 0;
  // The list of a page from 1 to pageCount; null when the file has none.
  std::function<AreaList*(int page)> listOf;
  // Clears the page's automatic table detection.
  std::function<void(int page)> clearAutoDetect;
  // Hears of every area just before it is destroyed (the area tool forgets it).
  std::function<void(const CPageArea* area)> removed;
};

// Takes every table area out of the list and destroys it; picture areas stay in their order.
void RemoveTableAreas(AreaList& list, const AreaPages& pages);
