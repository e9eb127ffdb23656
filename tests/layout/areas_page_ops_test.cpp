/*
 * Exercises the operations that carry a row, a column or a whole page's table layout over to other
 * pages. File plays the document: it owns each page's area list, and through Pages() it hands out
 * callbacks that also record which pages had automatic detection cleared and which areas were
 * removed. Each test fills a few of the five pages, runs one or two operations and then looks at
 * the lists and the records.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "layout/areas/page_area_ops.h"
#include "layout/tables/area_edits.h"
#include "support/area_fixture.h"

namespace {

struct File {
  std::map<int, AreaList> lists;
  std::set<int> cleared;
  std::set<const CPageArea*> removed;
  AreaPages Pages() {
    AreaPages pages;
    pages.pageCount = 5;
    // operator[] makes an empty list for a page nobody filled, so pages 1, 4 and 5 can still
    // receive a layout. The callbacks capture this, so the File must outlive the result.
    pages.listOf = [this](int p) { return &lists[p]; };
    pages.clearAutoDetect = [this](int p) { cleared.insert(p); };
    pages.removed = [this](const CPageArea* a) { removed.insert(a); };
    return pages;
  }
  CPageArea* Add(int page, AreaKind kind, float height) {
    std::unique_ptr<CPageArea> a = RuledArea(page, {0, 0, 100, height}, {0, height}, {0, 100});
    a->kind = kind;
    lists[page].push_back(std::move(a));
    return lists[page].back().get();
  }
};

}  // namespace

TEST(AreaPageOps, ARowGoesOnlyWhereItFitsAndIsNotThereYet) {
  File file;
  CPageArea* tall = file.Add(1, kAreaTable, 100);
  CPageArea* low = file.Add(2, kAreaTable, 33);  // 33 < 30 + 3.5
  CPageArea* ruled = file.Add(3, kAreaTable, 100);
  AddAreaRuleLine(*ruled, 0, 27, 100, 1);  // its band (27 - 3.5 .. 28 + 3.5) holds 30
  CPageArea* image = file.Add(4, kAreaImage, 100);
  ApplyRowToAllTableAreas(file.Pages(), 30);
  EXPECT_EQ(tall->hRules.size(), 3u);
  EXPECT_EQ(tall->table->rowBounds, (std::vector<float>{0, 30, 100}));
  EXPECT_EQ(low->hRules.size(), 2u);
  EXPECT_EQ(ruled->hRules.size(), 3u);
  EXPECT_EQ(image->hRules.size(), 2u);
  ApplyColumnToAllTableAreas(file.Pages(), 40);
  EXPECT_EQ(tall->table->colBounds, (std::vector<float>{0, 40, 100}));
  EXPECT_TRUE(file.cleared.empty());
}

TEST(AreaPageOps, ALayoutReplacesTheTableAreasOfEveryOtherPage) {
  File file;
  file.Add(2, kAreaTable, 50);
  CPageArea* old = file.Add(3, kAreaTable, 80);
  file.Add(3, kAreaImage, 10);
  ApplyLayoutToAllPages(file.Pages(), 2);
  EXPECT_EQ(file.cleared, (std::set<int>{1, 3, 4, 5}));
  // Only the address is compared, since old has left its list by now.
  EXPECT_EQ(file.removed, (std::set<const CPageArea*>{old}));
  ASSERT_EQ(file.lists[3].size(), 2u);
  EXPECT_EQ(file.lists[3].front()->kind, kAreaImage);
  EXPECT_EQ(file.lists[3].back()->page, 3);
  EXPECT_FLOAT_EQ(file.lists[3].back()->rect.height, 50);
  EXPECT_EQ(file.lists[5].size(), 1u);
  EXPECT_EQ(file.lists[2].size(), 1u);
}
