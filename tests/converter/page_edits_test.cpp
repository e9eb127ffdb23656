// Table areas swapped into a file's page edits whole, as the detection hands them over.
#include "app/core/page_edits.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/page_area.h"

namespace {

std::unique_ptr<CPageArea> NewArea(int page, AreaKind kind) {
  auto area = std::make_unique<CPageArea>();
  area->page = page;
  area->kind = kind;
  return area;
}

// Page and kind are left as constructed, so the checks after the swap show what ReplaceTableAreas
// leaves in them.
std::vector<std::unique_ptr<CPageArea>> Tables(int count) {
  std::vector<std::unique_ptr<CPageArea>> tables;
  for (int i = 0; i < count; ++i) {
    tables.push_back(std::make_unique<CPageArea>());
    tables.back()->rect = RectF{10.0f * i, 10, 5, 5};
  }
  return tables;
}

TEST(PageEdits, SwappedInTablesFollowTheImageAreasAndClearTheBit) {
  PageEdits edits;
  edits.SetPageCount(2);
  PageAreaList& areas = *edits.MutableAreas(1);
  areas.push_back(NewArea(1, kAreaTable));
  areas.push_back(NewArea(1, kAreaImage));
  // One old table is dropped, one image kept and two tables added, which makes three. The image
  // comes out first although it was pushed after the old table.
  edits.ReplaceTableAreas(1, Tables(2));
  const PageAreaList& now = edits.Areas(1);
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now.front()->kind, kAreaImage);
  EXPECT_EQ(now.back()->kind, kAreaTable);
  EXPECT_EQ(now.back()->page, 1);
  // The bit belongs to a single page: page 2 keeps its own.
  EXPECT_FALSE(edits.AutoDetect(1));
  EXPECT_TRUE(edits.AutoDetect(2));
}

TEST(PageEdits, AnUnreadableFileReadsUntouchedAndKeepsItsEdits) {
  PageEdits edits;
  edits.SetPageCount(2);
  edits.SetRotation(2, 90);
  edits.MutableAreas(1)->push_back(NewArea(1, kAreaTable));
  // This changes what is read, not what is stored: rotation 90 reads as 0 and the area list as
  // empty until the file is readable again.
  edits.SetReadable(false);
  EXPECT_EQ(edits.Rotation(2), 0);
  EXPECT_TRUE(edits.Areas(1).empty());
  // Page 1 never had its bit cleared, yet it reads false while the file is unreadable.
  EXPECT_FALSE(edits.AutoDetect(1));
  edits.SetReadable(true);
  EXPECT_EQ(edits.Rotation(2), 90);
  EXPECT_EQ(edits.Areas(1).size(), 1u);
}

}  // namespace
