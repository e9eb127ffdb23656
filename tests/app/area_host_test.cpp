// The area tool in the main window's host: it reaches only the selected usable file, looked up
// for every request, and the window's commands reset it whenever they destroy areas.
#include <map>
#include <memory>

#include "app/area_host.h"
#include "app_test_support.h"
#include "support/area_fixture.h"

namespace {

class AreaHostTest : public AppTest {
 protected:
  AreaHostTest() : host_([this] { return selected_; }, ui_, nullptr), tool_(host_) {
    host_.SetTool(&tool_);
    // One page of each file fills the view from its top left, a pixel per point.
    host_.SetGeometry({[](ViewPoint p) { return p.x >= 0 && p.y >= 0 ? 1 : 0; },
                       [](ViewPoint p, int) {
                         return PagePoint{static_cast<float>(p.x), static_cast<float>(p.y)};
                       }});
    host_.SetAnalysis([](CFileEntry&, CPageArea& area, AreaAnalysis) {
      GiveOutlineRules(area);
      return true;
    });
    host_.SetButtonCallbacks([this](AreaButton b, bool on) { buttons_[b] = on; }, nullptr);
    first_.SetPageCount(2);
    second_.SetPageCount(2);
    tool_.SetShowTips(false);
  }

  void Draw(ViewPoint from, ViewPoint to) {
    tool_.OnMouseHover(from);
    tool_.OnLButtonDown(from);
    tool_.OnMouseDrag(to);
    tool_.OnLButtonUp(to);
  }

  FakeUi ui_;
  CFileEntry first_;
  CFileEntry second_;
  CFileEntry* selected_ = nullptr;
  MainWindowAreaHost host_;
  CAreaTool tool_;
  std::map<AreaButton, bool> buttons_;
};

}  // namespace

TEST_F(AreaHostTest, AreasGoToTheSelectedUsableFileOnly) {
  Draw({10, 10}, {200, 200});  // nothing selected
  selected_ = &first_;
  first_.SetLocked(true);  // waiting for its password
  Draw({10, 10}, {200, 200});
  EXPECT_TRUE(first_.Edits().Areas(1).empty());
  first_.SetPasswords(u"pw", u"");
  Draw({10, 10}, {200, 200});
  ASSERT_EQ(first_.Edits().Areas(1).size(), 1u);
  EXPECT_TRUE(first_.Edits().Areas(1).front()->table != nullptr);
  EXPECT_FALSE(first_.Edits().AutoDetect(1));
  EXPECT_TRUE(buttons_[AreaButton::kDeleteGrid]);
  // Another file selected: the tool no longer finds the first file's area.
  selected_ = &second_;
  EXPECT_EQ(tool_.CurrentArea(), nullptr);
  Draw({300, 300}, {400, 400});
  EXPECT_EQ(second_.Edits().Areas(1).size(), 1u);
  EXPECT_EQ(first_.Edits().Areas(1).size(), 1u);
}

TEST_F(AreaHostTest, CommandsThatDestroyAreasResetTheTool) {
  selected_ = &first_;
  Draw({10, 10}, {200, 200});
  host_.ApplyLayoutToAllPages(1);
  EXPECT_EQ(tool_.CurrentArea(), nullptr);
  EXPECT_EQ(first_.Edits().Areas(2).size(), 1u);
  Draw({20, 20}, {20, 20});  // a click on the area makes it current again
  ASSERT_NE(tool_.CurrentArea(), nullptr);
  host_.RemoveCurrentArea();
  EXPECT_EQ(tool_.CurrentArea(), nullptr);
  EXPECT_TRUE(first_.Edits().Areas(1).empty());
  EXPECT_FALSE(buttons_[AreaButton::kDeleteGrid]);
  EXPECT_TRUE(host_.AnyPageHasAreas());
  host_.ClearAreas();
  EXPECT_FALSE(host_.AnyPageHasAreas());
}

TEST_F(AreaHostTest, ANewTableOnASheetByDataAsksForTheBorderMethod) {
  first_.Options().format = kFormatXlsx;
  selected_ = &first_;
  tool_.SetBorderMethod(AreaBorderMethod(first_));
  ui_.messageAnswer = UiServices::kOk;
  Draw({10, 10}, {200, 200});
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(first_.Options().excel.method, kTablesByBorders);
  EXPECT_TRUE(tool_.BorderMethod());
  Draw({300, 300}, {400, 400});
  EXPECT_EQ(ui_.messages.size(), 1u);
}
