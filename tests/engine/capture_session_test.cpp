// The capture session's lists and rectangle tests.
#include <gtest/gtest.h>

#include <thread>

#include "engine/capture/capture_session.h"
#include "model/geometry.h"

namespace {

// Exercises the lists a CaptureSession holds and the free rectangle functions. Each session test
// builds its own object, fills it through the Add and Record calls or by setting a field, and then
// asks the matching lookup, also for values that were not stored. The display item counter lies
// outside the session, so the thread test checks that it runs on across threads while the skip
// lists stay apart.
TEST(CaptureSessionTest, SkipListKeepsTheFirstBoxAndSearchesSorted) {
  CaptureSession session;
  session.AddSkipItem(1, 1, 1, 1, 30);
  session.AddSkipItem(2, 2, 2, 2, 10);
  // The third call repeats number 30, so it adds nothing: the list stays at two entries and 30
  // keeps x = 1 instead of 9.
  session.AddSkipItem(9, 9, 9, 9, 30);
  ASSERT_EQ(session.skipList.size(), 2u);
  EXPECT_EQ(session.skipList.front().number, 30);
  EXPECT_EQ(session.skipList.front().x, 1);
  session.SortSkipList();
  EXPECT_EQ(session.skipList.front().number, 10);
  for (int n : {10, 30}) EXPECT_TRUE(session.IsSkippedItem(n)) << n;
  for (int n : {0, 11, 31}) EXPECT_FALSE(session.IsSkippedItem(n)) << n;
}

TEST(CaptureSessionTest, HiddenGlyphsAreFiledByOrdinal) {
  CaptureSession session;
  // RecordHiddenGlyph takes just the glyph's index and files it under the current replayOrdinal,
  // so the ordinal has to be set first. Three glyphs under two ordinals make two records.
  session.replayOrdinal = 2;
  session.RecordHiddenGlyph(3);
  session.RecordHiddenGlyph(5);
  session.replayOrdinal = 4;
  session.RecordHiddenGlyph(1);
  ASSERT_EQ(session.hiddenGlyphRecords.size(), 2u);
  EXPECT_TRUE(session.IsHiddenGlyph(2, 3));
  EXPECT_TRUE(session.IsHiddenGlyph(2, 5));
  EXPECT_TRUE(session.IsHiddenGlyph(4, 1));
  EXPECT_FALSE(session.IsHiddenGlyph(2, 4));
  EXPECT_FALSE(session.IsHiddenGlyph(3, 3));
  EXPECT_FALSE(session.IsHiddenGlyph(4, 3));
}

TEST(CaptureSessionTest, CaptureRectsAreHitByOverlappingBoxes) {
  CaptureSession session;
  session.AddCaptureRect(10, 10, 20, 20);
  EXPECT_TRUE(session.RectListHits(15, 15, 30, 30));
  EXPECT_TRUE(session.RectListHits(30, 30, 15, 15));   // corners in any order
  EXPECT_FALSE(session.RectListHits(20, 10, 30, 20));  // touching edges only
}

TEST(CaptureSessionTest, FakeBoldRunsAreLookedUpByOrdinal) {
  CaptureSession session;
  session.fakeBoldItems = {2, 5};
  for (int n : {2, 5}) EXPECT_TRUE(session.IsFakeBold(n)) << n;
  for (int n : {0, 3, 6}) EXPECT_FALSE(session.IsFakeBold(n)) << n;
}

TEST(RectTests, IntersectCoverAndOverlap) {
  EXPECT_TRUE(RectsIntersect(0, 0, 10, 10, 9, 9, 20, 20));
  EXPECT_FALSE(RectsIntersect(0, 0, 10, 10, 10, 0, 20, 10));
  EXPECT_TRUE(RectsIntersect(10, 10, 0, 0, 5, 5, 6, 6));

  EXPECT_TRUE(RectCoveredBy(RectF{10, 10, 10, 10}, RectF{10.5f, 10.5f, 20, 20}));
  // The first box may stick out by half a unit (10 against 10.5) and still count as covered; two
  // units (10 against 12) are too much.
  EXPECT_FALSE(RectCoveredBy(RectF{10, 10, 10, 10}, RectF{12, 10, 20, 20}));

  struct Case {
    float a[4], b[4];
    bool much;
  };
  for (const Case& c :
       {Case{{0, 0, 10, 10}, {1, 1, 7, 7}, true},            // both sides above 6
        Case{{0, 0, 6, 6}, {1.5f, 1.5f, 4.5f, 4.5f}, true},  // above two thirds
        Case{{0, 0, 9, 9}, {0, 0, 5, 5}, false}, Case{{0, 0, 10, 10}, {10, 0, 5, 5}, false}}) {
    EXPECT_EQ(RectsOverlapMuch(RectF{c.a[0], c.a[1], c.a[2], c.a[3]},
                               RectF{c.b[0], c.b[1], c.b[2], c.b[3]}),
              c.much);
  }
}

TEST(CaptureThreads, SessionsAreSeparateAndNumbersAreShared) {
  CaptureSession mine;
  mine.AddSkipItem(0, 0, 1, 1, 5);
  std::size_t otherSize = 99;
  int otherNumber = 0;
  const int before = TakeDisplayItemNumber();
  std::thread other([&] {
    CaptureSession theirs;
    theirs.AddSkipItem(0, 0, 2, 2, 6);
    otherSize = theirs.skipList.size();
    otherNumber = TakeDisplayItemNumber();
  });
  // The join has to come before the checks, as the other thread writes otherSize and otherNumber
  // without a lock.
  other.join();
  EXPECT_EQ(otherSize, 1u);
  EXPECT_GT(otherNumber, before);
  EXPECT_GT(TakeDisplayItemNumber(), otherNumber);
  ASSERT_EQ(mine.skipList.size(), 1u);
  EXPECT_EQ(mine.skipList.front().number, 5);
}

}  // namespace
