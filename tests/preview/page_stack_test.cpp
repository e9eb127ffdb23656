#include "preview/page_stack.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_pages.h"

namespace {

std::unique_ptr<CPageStack> MakeStack(FakeHost& host, std::vector<FakePages::Page> pages,
                                      int* renders = nullptr) {
  auto stack =
      std::make_unique<CPageStack>(std::make_unique<FakePages>(std::move(pages), renders), host);
  stack->UpdateExtent();
  return stack;
}

TEST(PageStack, TwoLetterPagesAt100PercentStackWithAGap) {
  FakeHost host;
  auto stack = MakeStack(host, {{612, 792}, {612, 792}});
  EXPECT_FLOAT_EQ(stack->GetExtent().x, 612);
  EXPECT_FLOAT_EQ(stack->GetExtent().y, 1594);
  EXPECT_FLOAT_EQ(stack->PageTopPoints(2, 72, 0), 802);
}

TEST(PageStack, QuarterTurnSwapsTheDisplayedSizeAndKeepsThePicture) {
  FakeHost host;
  int renders = 0;
  auto stack = MakeStack(host, {{612, 792}, {300, 400}}, &renders);
  stack->GetPageBitmap(1);
  host.rotations[1] = 90;
  stack->UpdateExtent();
  EXPECT_FLOAT_EQ(stack->GetPageSize(1).x, 792);
  EXPECT_FLOAT_EQ(stack->GetExtent().x, 792);
  stack->GetPageBitmap(1);
  EXPECT_EQ(renders, 1);
}

TEST(PageStack, SmallZoomChangesKeepPicturesLargerOnesDropThem) {
  FakeHost host;
  int renders = 0;
  auto stack = MakeStack(host, {{612, 792}}, &renders);
  stack->GetPageBitmap(1);
  stack->SetZoom(72.05f);
  EXPECT_TRUE(stack->Cache().Contains(1));
  stack->SetZoom(84);
  EXPECT_FALSE(stack->Cache().Contains(1));
  EXPECT_EQ(stack->GetPageBitmap(1)->width, 714);
}

TEST(PageStack, PointsInTheGapOrBelowFindNoPage) {
  FakeHost host;
  auto stack = MakeStack(host, {{612, 792}, {612, 792}});
  EXPECT_EQ(stack->PageAtPoint(10, 100), 1);
  EXPECT_EQ(stack->PageAtPoint(10, 796), 0);
  EXPECT_EQ(stack->PageAtPoint(10, 900), 2);
  EXPECT_EQ(stack->PageAtPoint(10, 1700), 0);
}

TEST(PageStack, PageAtOffsetGivesTheLastPageOutsideEveryPage) {
  FakeHost host;
  auto stack = MakeStack(host, {{612, 792}, {612, 792}, {612, 792}});
  EXPECT_EQ(stack->PageAtOffset(600), 1);
  stack->scrollY = 700;
  EXPECT_EQ(stack->PageAtOffset(600), 2);
  stack->scrollY = 5000;
  EXPECT_EQ(stack->PageAtOffset(600), 3);
  stack->scrollY = -5000;
  EXPECT_EQ(stack->PageAtOffset(600), 3);
}

TEST(PageStack, ViewToPageAndBackOnANarrowerPage) {
  for (const int rotation : {0, 180}) {
    FakeHost host;
    auto stack = MakeStack(host, {{800, 600}, {400, 500}});
    host.rotations[2] = rotation;
    stack->SetZoom(96);
    stack->scrollX = 20;
    stack->scrollY = 700;
    const ViewPoint start{300, 200};
    const PagePoint onPage = stack->ViewToPage(start, 2);
    const ViewPoint back = stack->PageToView(onPage, 2);
    EXPECT_NEAR(back.x, start.x, 1) << rotation;
    EXPECT_NEAR(back.y, start.y, 1) << rotation;
  }
}

TEST(PageStack, RenderViewDrawsVisiblePagesCentredAndReportsTheMiddlePage) {
  FakeHost host;
  auto stack = MakeStack(host, {{400, 300}, {200, 300}, {400, 300}});
  stack->scrollY = 150;  // the view starts half-way down page 1
  const StackView view = stack->RenderView(400, 400);
  ASSERT_EQ(view.picture.width, 400);
  ASSERT_EQ(view.picture.height, 400);
  EXPECT_EQ(view.picture.At(10, 10), FakePages::ColourOf(1));
  EXPECT_EQ(view.picture.At(10, 155), CPageStack::kBackground);  // the gap
  EXPECT_EQ(view.picture.At(10, 200), CPageStack::kBackground);  // beside the narrow page
  EXPECT_EQ(view.picture.At(200, 200), FakePages::ColourOf(2));
  EXPECT_EQ(view.centrePage, 2);
  EXPECT_EQ(host.offsets[2], 100);
  EXPECT_EQ(stack->anchorPage, 1);
  EXPECT_FLOAT_EQ(stack->anchorOffset, 150);
}

TEST(PageStack, RotationTurnsOnlyThatPageInTheView) {
  FakeHost host;
  auto stack = MakeStack(host, {{100, 50}, {100, 50}});
  host.rotations[1] = 90;
  stack->UpdateExtent();
  const StackView view = stack->RenderView(100, 170);
  EXPECT_EQ(view.picture.At(40, 50), FakePages::ColourOf(1));  // 50 wide, 100 high, centred
  EXPECT_EQ(view.picture.At(10, 50), CPageStack::kBackground);
  EXPECT_EQ(view.picture.At(10, 130), FakePages::ColourOf(2));  // upright, full width
}

TEST(PageStack, AFailedRenderAndAnEmptyDocumentShowBlank) {
  FakeHost host;
  auto stack = MakeStack(host, {{100, 100, false}});
  const StackView view = stack->RenderView(100, 100);
  EXPECT_EQ(view.picture.At(50, 50), kRgb32White);
  EXPECT_TRUE(stack->GetPageBitmap(2)->IsEmpty());

  auto empty = MakeStack(host, {});
  EXPECT_FLOAT_EQ(empty->FitWidthZoom(0, 0, 500, 500), 72);
  const StackView nothing = empty->RenderView(120, 80);
  EXPECT_EQ(nothing.picture.At(60, 40), CPageStack::kBackground);
  EXPECT_EQ(nothing.centrePage, 0);
  EXPECT_EQ(empty->PageAtPoint(5, 5), 0);
}

TEST(PageStack, FitWidthZoomFillsTheWidthWithTheWidestPage) {
  FakeHost host;
  auto stack = MakeStack(host, {{300, 100}, {600, 100}});
  EXPECT_FLOAT_EQ(stack->FitWidthZoom(10, 0, 610, 0), 72);
  host.rotations[1] = 90;
  EXPECT_FLOAT_EQ(stack->FitWidthZoom(0, 0, 300, 0), 36);
}

}  // namespace
