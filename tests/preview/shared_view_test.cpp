// A view that lies within one kept picture is served as that picture's rows, with the page edges
// for the window to draw: rows and edges must give exactly the composed view, the stack must
// fall back to composing where the view needs more than one picture, and a buffer a view still
// holds must never be handed to another picture.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "fake_pages.h"
#include "pattern_pages.h"
#include "preview/page_edges.h"
#include "preview/page_stack.h"

namespace {

constexpr std::size_t kWholeAlways = std::numeric_limits<std::size_t>::max();
// 4.5 x 3 inches at 270 dpi: a 1215 x 810 picture, three tiles across, two down.
constexpr float kPageWidth = 324;
constexpr float kPageHeight = 216;
constexpr float kZoom = 270;
constexpr float kViewWidth = 700;
constexpr float kViewHeight = 600;

// What the window shows for a shared view: the rows with the edge lines drawn over them.
Rgb32Image Shown(const SharedView& view) {
  Rgb32Image picture(view.rows.width, view.rows.height, 0);
  BlitRgb32(view.rows, 0, 0, picture.View(), 0, 0, view.rows.width, view.rows.height);
  PaintEdgeLines(picture.View(), view.edgeLines, CPageStack::kPageEdge);
  return picture;
}

struct ShareCase {
  const char* name;
  bool tiled;
  int rotation;
  float scrollX;
  float scrollY;
  bool shared;  // whether the view lies within one picture
};

const ShareCase kCases[] = {
    {"inside, tiles", true, 0, 300, 100, true},
    {"inside, whole", false, 0, 300, 100, true},
    {"top left edges, tiles", true, 0, 0, 0, true},
    {"bottom right edges, tiles", true, 0, 515, 210, true},
    {"bottom right edges, whole", false, 0, 515, 210, true},
    {"across the gap", true, 0, 0, 500, false},
    {"background around", false, 0, -40, -30, false},
    {"turned page", true, 90, 100, 100, false},
};

std::unique_ptr<CPageStack> MakeStack(FakeHost& host, bool tiled) {
  auto stack = std::make_unique<CPageStack>(
      std::make_unique<PatternPages>(kPageWidth, kPageHeight, nullptr), host);
  stack->SetWholePageLimit(tiled ? 0 : kWholeAlways);
  stack->SetZoom(kZoom);
  return stack;
}

void ExpectSamePixels(const Rgb32Image& a, const Rgb32Image& b, const char* name) {
  ASSERT_EQ(a.width, b.width) << name;
  ASSERT_EQ(a.height, b.height) << name;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
  EXPECT_EQ(differing, 0u) << name;
}

TEST(SharedView, RowsAndEdgesEqualTheComposedViewOrTheViewIsComposed) {
  for (const ShareCase& c : kCases) {
    FakeHost host;
    host.rotations[1] = c.rotation;
    const std::unique_ptr<CPageStack> sharing = MakeStack(host, c.tiled);
    const std::unique_ptr<CPageStack> composing = MakeStack(host, c.tiled);
    for (CPageStack* stack : {sharing.get(), composing.get()}) {
      stack->SetScrollX(c.scrollX);
      stack->SetScrollY(c.scrollY);
    }
    const SharedView shared = sharing->ShareView(kViewWidth, kViewHeight);
    const StackView composed = composing->RenderView(kViewWidth, kViewHeight);
    EXPECT_EQ(static_cast<bool>(shared), c.shared) << c.name;
    if (shared) {
      ExpectSamePixels(Shown(shared), composed.picture, c.name);
      EXPECT_EQ(shared.centrePage, composed.centrePage) << c.name;
    }
    // The fallback composes the very view the fresh stack does.
    const StackView after = sharing->RenderView(kViewWidth, kViewHeight);
    ExpectSamePixels(after.picture, composed.picture, c.name);
  }
}

TEST(SharedView, EdgeLinesAreThePagesOwnEdgesOnly) {
  FakeHost host;
  const std::unique_ptr<CPageStack> stack = MakeStack(host, true);
  EXPECT_TRUE(stack->ShareView(kViewWidth, kViewHeight).edgeLines.size() == 2);  // top, left
  stack->SetScrollX(300);
  stack->SetScrollY(100);
  EXPECT_TRUE(stack->ShareView(kViewWidth, kViewHeight).edgeLines.empty());
}

TEST(SharedView, TilesFromTwoPaintedPicturesAreComposed) {
  FakeHost host;
  const std::unique_ptr<CPageStack> stack = MakeStack(host, true);
  // The first view paints the two left columns of tiles together; the next one needs the third
  // column too, painted apart, so no one picture holds it.
  ASSERT_TRUE(stack->ShareView(kViewWidth, kViewHeight));
  stack->SetScrollX(515);
  stack->SetScrollY(210);
  EXPECT_FALSE(stack->ShareView(kViewWidth, kViewHeight));
  const std::unique_ptr<CPageStack> fresh = MakeStack(host, true);
  fresh->SetScrollX(515);
  fresh->SetScrollY(210);
  ExpectSamePixels(stack->RenderView(kViewWidth, kViewHeight).picture,
                   fresh->RenderView(kViewWidth, kViewHeight).picture, "two pictures");
}

TEST(SharedView, AHeldViewKeepsItsBufferFromOtherPictures) {
  for (const bool tiled : {true, false}) {
    FakeHost host;
    const std::unique_ptr<CPageStack> stack = MakeStack(host, tiled);
    stack->SetScrollX(300);
    stack->SetScrollY(100);
    SharedView held = stack->ShareView(kViewWidth, kViewHeight);
    ASSERT_TRUE(held);
    const Rgb32Image before = Shown(held);
    const std::uint32_t* heldBuffer = held.holder->pixels.data();
    // The cache lets go of every picture: all but the held one become spares for the next.
    stack->ForgetPictures();
    for (const float scrollY : {100.0f, 920.0f}) {  // the same place again, then page 2
      stack->SetScrollY(scrollY);
      const SharedView next = stack->ShareView(kViewWidth, kViewHeight);
      ASSERT_TRUE(next);
      EXPECT_NE(next.holder->pixels.data(), heldBuffer) << tiled;
      stack->ForgetPictures();
    }
    ExpectSamePixels(Shown(held), before, "held rows");
    EXPECT_EQ(held.rows.pixels[0], PatternPages::Colour(1, 300, 100));
  }
}

}  // namespace
