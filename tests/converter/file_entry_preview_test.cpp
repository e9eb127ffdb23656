// The preview side of a file entry: its page stack, and table areas swapped in whole.
#include <gtest/gtest.h>

#include <memory>

#include "app/core/file_entry.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "model/page_area.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

// Sets only page and kind; the rect stays as constructed, since no check here reads it.
CPageArea* NewArea(int page, AreaKind kind) {
  auto* area = new CPageArea;
  area->page = page;
  area->kind = kind;
  return area;
}

// Only the rects are set, at x 0, 10, 20 and so on and 5 wide, so no two overlap. Page and kind
// stay as constructed, which lets the checks after a swap see what ReplaceTableAreas leaves in
// them.
std::vector<std::unique_ptr<CPageArea>> Tables(int count) {
  std::vector<std::unique_ptr<CPageArea>> tables;
  for (int i = 0; i < count; ++i) {
    tables.push_back(std::make_unique<CPageArea>());
    tables.back()->rect = RectF{10.0f * i, 10, 5, 5};
  }
  return tables;
}

TEST(FileEntryPreview, SwappedInTablesFollowTheImageAreasAndClearTheBit) {
  CFileEntry entry;
  entry.SetPageCount(2);
  PageAreaList& areas = *entry.MutablePageAreas(1);
  areas.push_back(NewArea(1, kAreaTable));
  areas.push_back(NewArea(1, kAreaImage));
  // The old table goes and the image stays, so one image and two new tables make the three areas
  // checked below.
  entry.ReplaceTableAreas(1, Tables(2));
  const PageAreaList& now = entry.GetPageAreas(1);
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now.front()->kind, kAreaImage);
  EXPECT_EQ(now.back()->kind, kAreaTable);
  EXPECT_EQ(now.back()->page, 1);
  EXPECT_FALSE(entry.IsPageAutoDetect(1));
  EXPECT_TRUE(entry.IsPageAutoDetect(2));
}

TEST(FileEntryPreview, DetectionThatCannotBuildThePageKeepsTheOldAreas) {
  CFileEntry entry;
  entry.SetSourcePath(u"/nonexistent/missing.pdf");
  entry.SetPageCount(1);
  entry.MutablePageAreas(1)->push_back(NewArea(1, kAreaTable));
  // The path leads to no file, so detection has no page to work on. A failure must change nothing:
  // the old table and the auto-detect bit both survive it.
  EXPECT_FALSE(entry.DetectTablesOnPage(1, MeasureText));
  EXPECT_EQ(entry.GetPageAreas(1).size(), 1u);
  EXPECT_TRUE(entry.IsPageAutoDetect(1));
}

TEST(FileEntryPreview, OpenMakesAStackOfThePagesAndAMissingFileAnEmptyOne) {
  TempDir dir;
  PdfFixture pdf;
  pdf.AddPage("", 612, 792);
  pdf.AddPage("", 300, 400);
  pdf.Save(dir / "two.pdf");
  CFileEntry entry;
  entry.SetSourcePath(Utf8ToWide((dir / "two.pdf").string()));
  entry.SetPageCount(2);
  ASSERT_TRUE(entry.Open("", "", MeasureText));
  EXPECT_FLOAT_EQ(entry.GetStackExtent().x, 612);
  // The stack is as wide as its widest page, 612, and as high as 792 + 400 plus 10 that belongs to
  // neither page.
  EXPECT_FLOAT_EQ(entry.GetStackExtent().y, 1202);
  const StackView view = entry.pageStack->RenderView(612, 1000);
  EXPECT_EQ(view.picture.At(300, 100), kRgb32White);  // a blank page, rendered
  // The narrower page is centred in the stack: (612 - 300) / 2 = 156.
  EXPECT_EQ(entry.GetPageOffsetX(2), 156);

  CFileEntry missing;
  missing.SetSourcePath(u"/nonexistent/missing.pdf");
  EXPECT_FALSE(missing.Open("", "", MeasureText));
  // A failed Open must still leave a pageStack behind, because it is dereferenced here; with no
  // pages it paints plain background.
  EXPECT_EQ(missing.pageStack->RenderView(50, 50).picture.At(25, 25), CPageStack::kBackground);
}

}  // namespace
