#pragma once
// The per-page state the user changed on one file: marked areas, rotations and automatic
// table-detection bits. Only changed pages are stored, so a file claiming a huge page count costs
// nothing here. While the file is locked and no password was typed its pages read as untouched.
#include <map>
#include <memory>
#include <vector>

#include "model/page_area.h"

using PageAreaList = AreaList;  // the areas are owned by the page edits

// A copy of one page's areas, rotation and automatic-detection bit, taken when a job is built
// so that the conversion never reads the entry while the user edits it.
struct PageSettings {
  std::vector<std::shared_ptr<CPageArea>> areas;
  int rotation = 0;
  bool autoDetect = false;
};

class PageEdits {
 public:
  PageEdits() = default;
  ~PageEdits();
  PageEdits(const PageEdits&) = delete;
  PageEdits& operator=(const PageEdits&) = delete;

  // Pages 1..n may be edited; every page starts with rotation 0, no areas and automatic
  // detection on.
  void SetPageCount(int n) { pageCount_ = n; }
  int PageCount() const { return pageCount_; }
  // False while the file cannot be read (locked, no password): every page reads untouched.
  void SetReadable(bool readable) { readable_ = readable; }
  bool Readable() const { return readable_; }

  // Page is 1-based. Out-of-range pages and an unreadable file give the empty list, rotation 0
  // and no automatic detection.
  const PageAreaList& Areas(int page) const;
  // Null for an out-of-range page.
  PageAreaList* MutableAreas(int page);
  int Rotation(int page) const;
  bool AutoDetect(int page) const;
  // Out-of-range pages are left alone.
  void SetRotation(int page, int rotation);
  void SetAutoDetect(int page, bool on);
  PageSettings Snapshot(int page) const;
  // Deletes every area of every page.
  void ClearAreas();
  // Replaces the page's table areas by `tables` (after its image areas, which stay) and clears
  // its automatic-detection bit. Main thread: the detection builds the new areas apart and this
  // swaps them in whole.
  void ReplaceTableAreas(int page, std::vector<std::unique_ptr<CPageArea>> tables);

 private:
  // The state of one page that the user changed.
  struct PageState {
    PageAreaList areas;
    int rotation = 0;
    bool autoDetect = true;
  };

  bool HasPage(int page) const { return page >= 1 && page <= pageCount_; }
  // The page's stored state; null when it has none or the file is unreadable.
  const PageState* FindPage(int page) const;
  // The page's state, made with the defaults on first use; null for an out-of-range page.
  PageState* PageForEdit(int page);

  int pageCount_ = 0;
  bool readable_ = true;
  std::map<int, PageState> pages_;  // keyed by 1-based page
};
