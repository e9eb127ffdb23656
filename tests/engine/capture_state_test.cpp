// The capture state's lists and rectangle tests.
#include <gtest/gtest.h>

#include <thread>

#include "engine/capture/capture_state.h"
#include "model/geometry.h"

namespace {

// Runs the capture checks against the state that Capture() returns, which free functions such as
// AddSkipItem and IsHiddenGlyph work on without being handed it. Tests on one thread therefore
// share it, and the fixture replaces it with a fresh CaptureState before and after each of its
// tests. The rectangle tests need no state. The thread test shows that another thread gets a state
// of its own while display item numbers run on across threads.
class CaptureStateTest : public ::testing::Test {
 protected:
  void SetUp() override { Capture() = CaptureState(); }
  void TearDown() override { Capture() = CaptureState(); }
};

TEST_F(CaptureStateTest, SkipListKeepsTheFirstBoxAndSearchesSorted) {
  AddSkipItem(1, 1, 1, 1, 30);
  AddSkipItem(2, 2, 2, 2, 10);
  AddSkipItem(9, 9, 9, 9, 30);
  ASSERT_EQ(Capture().SkipList.size(), 2u);
  EXPECT_EQ(Capture().SkipList.front().number, 30);
  EXPECT_EQ(Capture().SkipList.front().x, 1);
  SortSkipList();
  EXPECT_EQ(Capture().SkipList.front().number, 10);
  for (int n : {10, 30}) EXPECT_TRUE(IsSkippedItem(n)) << n;
  // These numbers lie below, between and above the stored 10 and 30, so the search has to miss at
  // both ends and in the gap.
  for (int n : {0, 11, 31}) EXPECT_FALSE(IsSkippedItem(n)) << n;
}

TEST_F(CaptureStateTest, HiddenGlyphsAreFiledByOrdinal) {
  Capture().ReplayOrdinal = 2;
  RecordHiddenGlyph(3);
  RecordHiddenGlyph(5);
  Capture().ReplayOrdinal = 4;
  RecordHiddenGlyph(1);
  ASSERT_EQ(Capture().HiddenGlyphRecords.size(), 2u);
  EXPECT_TRUE(IsHiddenGlyph(2, 3));
  EXPECT_TRUE(IsHiddenGlyph(2, 5));
  EXPECT_TRUE(IsHiddenGlyph(4, 1));
  EXPECT_FALSE(IsHiddenGlyph(2, 4));
  EXPECT_FALSE(IsHiddenGlyph(3, 3));
  EXPECT_FALSE(IsHiddenGlyph(4, 3));
}

TEST_F(CaptureStateTest, CaptureRectsAreHitByOverlappingBoxes) {
  AddCaptureRect(10, 10, 20, 20);
  EXPECT_TRUE(RectListHits(15, 15, 30, 30));
  EXPECT_TRUE(RectListHits(30, 30, 15, 15));   // corners in any order
  EXPECT_FALSE(RectListHits(20, 10, 30, 20));  // touching edges only
}

TEST(RectTests, IntersectCoverAndOverlap) {
  EXPECT_TRUE(RectsIntersect(0, 0, 10, 10, 9, 9, 20, 20));
  EXPECT_FALSE(RectsIntersect(0, 0, 10, 10, 10, 0, 20, 10));
  EXPECT_TRUE(RectsIntersect(10, 10, 0, 0, 5, 5, 6, 6));

  EXPECT_TRUE(RectCoveredBy(RectF{10, 10, 10, 10}, RectF{10.5f, 10.5f, 20, 20}));
  EXPECT_FALSE(RectCoveredBy(RectF{10, 10, 10, 10}, RectF{12, 10, 20, 20}));

  struct Case {
    float a[4], b[4];
    bool much;
  };
  // The last two cases fail: a 5 by 5 overlap is neither above 6 nor above two thirds of 9, which
  // is 6, and boxes that meet at x = 10 share no area.
  for (const Case& c :
       {Case{{0, 0, 10, 10}, {1, 1, 7, 7}, true},            // both sides above 6
        Case{{0, 0, 6, 6}, {1.5f, 1.5f, 4.5f, 4.5f}, true},  // above two thirds
        Case{{0, 0, 9, 9}, {0, 0, 5, 5}, false}, Case{{0, 0, 10, 10}, {10, 0, 5, 5}, false}}) {
    EXPECT_EQ(RectsOverlapMuch(RectF{c.a[0], c.a[1], c.a[2], c.a[3]},
                               RectF{c.b[0], c.b[1], c.b[2], c.b[3]}),
              c.much);
  }
}

TEST(CaptureThreads, StateIsPerThreadAndNumbersAreShared) {
  // This test does not use the fixture, so it empties this thread's list itself, here and at the
  // end.
  Capture().SkipList.clear();
  AddSkipItem(0, 0, 1, 1, 5);
  std::size_t otherSize = 99;
  int otherNumber = 0;
  const int before = TakeDisplayItemNumber();
  std::thread other([&] {
    otherSize = Capture().SkipList.size();
    otherNumber = TakeDisplayItemNumber();
  });
  other.join();
  EXPECT_EQ(otherSize, 0u);
  EXPECT_GT(otherNumber, before);
  EXPECT_GT(TakeDisplayItemNumber(), otherNumber);
  EXPECT_EQ(Capture().SkipList.size(), 1u);
  Capture().SkipList.clear();
}

}  // namespace
