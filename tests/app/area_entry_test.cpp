// The areas of a file entry through the area commands: templates saved from one entry and loaded
// on another, damaged templates refused without a change, and the area tool never left holding
// an area that an operation destroyed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/area_entry.h"
#include "foundation/text.h"
#include "layout/areas/page_area_ops.h"
#include "layout/tables/area_edits.h"
#include "support/area_tool_host.h"
#include "support/table_spans.h"
#include "support/temp_dir.h"

namespace {

// The tool's view of the entry: page 1 only, view pixels equal to page points.
class EntryHost : public StubAreaHost {
 public:
  explicit EntryHost(CFileEntry& entry) : entry_(entry) {}
  int PageAtViewPoint(ViewPoint p) override { return p.x >= 0 && p.y >= 0 ? 1 : 0; }
  int PageRotation(int page) override { return entry_.Edits().Rotation(page); }
  AreaList* PageAreas(int page) override { return entry_.Edits().MutableAreas(page); }
  CPageArea* AddPageArea(std::unique_ptr<CPageArea> area) override {
    return AddEntryArea(entry_, std::move(area));
  }
  bool FileAutoDetect() override { return entry_.Options().autoDetect; }

 private:
  CFileEntry& entry_;
};

void Drag(CAreaTool& tool, ViewPoint from, ViewPoint to) {
  tool.OnMouseHover(from);
  tool.OnLButtonDown(from);
  tool.OnMouseDrag(to);
  tool.OnLButtonUp(to);
}

// Marks a table area with a row and a column added and a merged pair of cells, on page 1.
void MarkTable(CAreaTool& tool) {
  tool.SetShowTips(false);
  tool.SetMode(AreaToolMode::kEditTable);
  Drag(tool, {100, 100}, {400, 300});
  tool.SetMode(AreaToolMode::kAddRow);
  Drag(tool, {200, 150}, {200, 150});
  Drag(tool, {200, 250}, {200, 250});
  tool.SetMode(AreaToolMode::kAddColumn);
  Drag(tool, {250, 200}, {250, 200});
  tool.SetMode(AreaToolMode::kEditTable);
  Drag(tool, {150, 160}, {150, 260});  // the left column's two lower cells
  tool.MergeSelectedCells();
}

}  // namespace

TEST(AreaEntry, TemplatesCarryMarkedTablesToAnotherEntry) {
  TempDir dir;
  CFileEntry first;
  first.SetPageCount(4);
  EntryHost host(first);
  CAreaTool tool(host);
  MarkTable(tool);
  ASSERT_EQ(first.Edits().Areas(1).size(), 1u);
  const CPageArea& marked = *first.Edits().Areas(1).front();
  EXPECT_FALSE(first.Edits().AutoDetect(1));
  EXPECT_TRUE(first.Edits().AutoDetect(2));
  const std::string spans = Spans(*marked.table);
  EXPECT_EQ(spans, "1-1x1-1 1-1x2-2 2-3x1-1 2-2x2-2 3-3x2-2 ");
  // Copies on every page, so the all-pages template holds four.
  ApplyLayoutToAllPages(EntryAreaPages(first, &tool), 1);
  const WString current = Utf8ToWide((dir / "form.vqsp").string());
  const WString all = Utf8ToWide((dir / "form.vqap").string());
  ASSERT_TRUE(SaveEntryAreaTemplate(first, current, 1));
  ASSERT_TRUE(SaveEntryAreaTemplate(first, all, -1));

  CFileEntry second;
  second.SetPageCount(3);
  EntryHost secondHost(second);
  CAreaTool secondTool(secondHost);
  EXPECT_EQ(LoadEntryAreaTemplate(second, current, 2, nullptr, &secondTool),
            AreaTemplateProblem::kNone);
  ASSERT_EQ(second.Edits().Areas(2).size(), 1u);
  EXPECT_EQ(Spans(*second.Edits().Areas(2).front()->table), spans);
  EXPECT_EQ(second.Edits().Areas(2).front()->page, 2);
  EXPECT_FALSE(second.Edits().AutoDetect(2));
  EXPECT_TRUE(second.Edits().AutoDetect(1));

  // The all-pages template on a shorter file: pages past its end are left out.
  EXPECT_EQ(LoadEntryAreaTemplate(second, all, -1, nullptr, &secondTool),
            AreaTemplateProblem::kNone);
  for (int page : {1, 2, 3}) {
    ASSERT_EQ(second.Edits().Areas(page).size(), 1u) << page;
    EXPECT_EQ(Spans(*second.Edits().Areas(page).front()->table), spans);
    EXPECT_FALSE(second.Edits().AutoDetect(page));
  }
}

TEST(AreaEntry, ARefusedTemplateLeavesTheAreasAsTheyWere) {
  TempDir dir;
  CFileEntry entry;
  entry.SetPageCount(2);
  EntryHost host(entry);
  CAreaTool tool(host);
  MarkTable(tool);
  const CPageArea* before = entry.Edits().Areas(1).front().get();
  const std::string spans = Spans(*before->table);
  const char* const damaged[] = {
      "<root><Page1><Grid1><Type>0</Type><Layout>nan,1,2,3</Layout></Grid1></Page1></root>",
      "<root><Page1><Grid1><Type>0</Type><Layout>1,1,2,3</Layout><Horilize>",
      "<root><Page1><Grid1><Type>0</Type><Layout>1,1,1e30,3</Layout></Grid1></Page1></root>",
      "<root><Grid1><Page1/></Grid1></root>",
  };
  for (const char* text : damaged) {
    std::ofstream(dir / "bad.vqap") << text;
    const AreaTemplateProblem problem =
        LoadEntryAreaTemplate(entry, Utf8ToWide((dir / "bad.vqap").string()), -1, nullptr, &tool);
    EXPECT_NE(problem, AreaTemplateProblem::kNone) << text;
    ASSERT_EQ(entry.Edits().Areas(1).size(), 1u);
    EXPECT_EQ(entry.Edits().Areas(1).front().get(), before);
    EXPECT_EQ(Spans(*before->table), spans);
    EXPECT_TRUE(entry.Edits().AutoDetect(2));
    EXPECT_EQ(tool.CurrentArea(), before);
  }
}

TEST(AreaEntry, OperationsThatDestroyAreasLeaveTheToolWithoutThem) {
  TempDir dir;
  CFileEntry entry;
  entry.SetPageCount(2);
  EntryHost host(entry);
  CAreaTool tool(host);
  MarkTable(tool);
  ASSERT_NE(tool.CurrentArea(), nullptr);
  ASSERT_NE(tool.SelectionArea(), nullptr);
  const WString path = Utf8ToWide((dir / "t.vqsp").string());
  ASSERT_TRUE(SaveEntryAreaTemplate(entry, path, 1));
  // Loading replaces the table area the tool holds.
  ASSERT_EQ(LoadEntryAreaTemplate(entry, path, 1, nullptr, &tool), AreaTemplateProblem::kNone);
  EXPECT_EQ(tool.CurrentArea(), nullptr);
  EXPECT_EQ(tool.SelectionArea(), nullptr);
  tool.MergeSelectedCells();

  Drag(tool, {150, 160}, {150, 260});
  ASSERT_NE(tool.SelectionArea(), nullptr);
  RemoveEntryArea(entry, tool.CurrentArea(), &tool);
  EXPECT_EQ(tool.CurrentArea(), nullptr);
  EXPECT_EQ(tool.SelectionArea(), nullptr);
  EXPECT_TRUE(entry.Edits().Areas(1).empty());

  MarkTable(tool);
  ClearEntryAreas(entry, &tool);
  EXPECT_EQ(tool.CurrentArea(), nullptr);
  EXPECT_FALSE(tool.PrepareContextMenu({150, 200}).selectedAreaItems);
  EXPECT_FALSE(entry.Edits().AutoDetect(1));  // clearing sets no bit again
}
