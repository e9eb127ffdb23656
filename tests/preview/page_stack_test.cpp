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
  stack->SetScrollY(700);
  EXPECT_EQ(stack->PageAtOffset(600), 2);
  stack->SetScrollY(5000);
  EXPECT_EQ(stack->PageAtOffset(600), 3);
  stack->SetScrollY(-5000);
  EXPECT_EQ(stack->PageAtOffset(600), 3);
}

TEST(PageStack, ViewToPageAndBackOnANarrowerPage) {
  for (const int rotation : {0, 180}) {
    FakeHost host;
    auto stack = MakeStack(host, {{800, 600}, {400, 500}});
    host.rotations[2] = rotation;
    stack->SetZoom(96);
    stack->SetScrollX(20);
    stack->SetScrollY(700);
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
  stack->SetScrollY(150);  // the view starts half-way down page 1
  const StackView view = stack->RenderView(400, 400);
  ASSERT_EQ(view.picture.width, 400);
  ASSERT_EQ(view.picture.height, 400);
  EXPECT_EQ(view.picture.At(10, 10), FakePages::ColourOf(1));
  EXPECT_EQ(view.picture.At(10, 155), CPageStack::kBackground);  // the gap
  EXPECT_EQ(view.picture.At(10, 200), CPageStack::kBackground);  // beside the narrow page
  EXPECT_EQ(view.picture.At(200, 200), FakePages::ColourOf(2));
  EXPECT_EQ(view.centrePage, 2);
  EXPECT_EQ(host.offsets[2], 100);
}

TEST(PageStack, RenderViewLinesThePagesOwnEdgesOnly) {
  FakeHost host;
  auto stack = MakeStack(host, {{400, 300}, {400, 300}});
  const StackView view = stack->RenderView(400, 400);
  const std::uint32_t page = FakePages::ColourOf(1);
  EXPECT_EQ(view.picture.At(0, 100), CPageStack::kPageEdge);    // left, at the view's edge
  EXPECT_EQ(view.picture.At(399, 100), CPageStack::kPageEdge);  // right
  EXPECT_EQ(view.picture.At(100, 0), CPageStack::kPageEdge);    // top
  EXPECT_EQ(view.picture.At(100, 299), CPageStack::kPageEdge);  // bottom
  EXPECT_EQ(view.picture.At(1, 100), page);
  EXPECT_EQ(view.picture.At(100, 305), CPageStack::kBackground);  // the gap stays
  EXPECT_EQ(view.picture.At(100, 310), CPageStack::kPageEdge);    // page 2's top
  EXPECT_EQ(view.picture.At(100, 399), FakePages::ColourOf(2));   // cut by the view: no line

  // Scrolled into page 1: its top is above the view, so the first row is the page itself.
  stack->SetScrollY(150);
  EXPECT_EQ(stack->RenderView(400, 400).picture.At(100, 0), page);
}

TEST(PageStack, ZoomAboutAPointKeepsItsDocumentPointUnderIt) {
  struct Case {
    float fromZoom;
    float toZoom;
    float scrollX;
    float scrollY;
    ViewPoint pivot;
    int page;  // the page under the pivot
    int rotation;
  };
  // A wide page, a narrow one centred below it and a wide one again.
  const Case cases[] = {
      {96, 144, 20, 700, {300, 200}, 2, 0},      // in, on the narrow page
      {144, 60, 600, 1500, {500, 50}, 2, 0},     // out, on the narrow page
      {72, 200, 0, 1300, {650, 120}, 3, 0},      // in, far down
      {200, 80, 300, 2000, {500, 300}, 2, 180},  // out, on a page turned upside down
      {80, 640, 10, 0, {5, 5}, 1, 90},           // to the top zoom, near the top left
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.rotations[c.page] = c.rotation;
    auto stack = MakeStack(host, {{800, 600}, {400, 500}, {800, 600}});
    stack->SetZoom(c.fromZoom);
    stack->SetScrollX(c.scrollX);
    stack->SetScrollY(c.scrollY);
    ASSERT_EQ(stack->PageAtPoint(c.pivot.x, c.pivot.y), c.page) << c.fromZoom;
    const PagePoint onPage = stack->ViewToPage(c.pivot, c.page);
    stack->ZoomAbout(c.toZoom, c.pivot);
    EXPECT_FLOAT_EQ(stack->Zoom(), c.toZoom);
    const ViewPoint after = stack->PageToView(onPage, c.page);
    EXPECT_NEAR(after.x, c.pivot.x, 1) << c.fromZoom << " to " << c.toZoom;
    EXPECT_NEAR(after.y, c.pivot.y, 1) << c.fromZoom << " to " << c.toZoom;
  }
}

TEST(PageStack, OffsetsClampAtTheEdgesAfterAZoom) {
  constexpr float kViewWidth = 400;
  constexpr float kViewHeight = 300;
  FakeHost host;
  auto stack = MakeStack(host, {{612, 792}, {612, 792}});

  // Zooming out about the top left while the view shows the bottom right corner would leave
  // the view beyond the stack: it stops at the stack's bottom right.
  stack->SetZoom(144);
  stack->SetScrollX(stack->GetExtent().x - kViewWidth);
  stack->SetScrollY(stack->GetExtent().y - kViewHeight);
  stack->ZoomAbout(108, ViewPoint{0, 0});
  stack->KeepOffsetsInRange(kViewWidth, kViewHeight);
  EXPECT_FLOAT_EQ(stack->ScrollX(), stack->GetExtent().x - kViewWidth);
  EXPECT_FLOAT_EQ(stack->ScrollY(), stack->GetExtent().y - kViewHeight);

  // Zooming out about the middle of the view at the top left would scroll above and left of
  // the stack: it stops at the top left.
  stack->SetScrollX(0);
  stack->SetScrollY(0);
  stack->ZoomAbout(72, ViewPoint{200, 150});
  stack->KeepOffsetsInRange(kViewWidth, kViewHeight);
  EXPECT_FLOAT_EQ(stack->ScrollX(), 0);
  EXPECT_FLOAT_EQ(stack->ScrollY(), 0);

  // A stack narrower than the view is centred across it.
  stack->ZoomAbout(36, ViewPoint{200, 150});
  stack->KeepOffsetsInRange(kViewWidth, kViewHeight);
  EXPECT_FLOAT_EQ(stack->ScrollX(), -(kViewWidth - 306) / 2);
  EXPECT_FLOAT_EQ(stack->ScrollY(), 0);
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
