#include "preview/page_cache.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

PagePicture Picture(int width, int height) {
  return std::make_shared<const Rgb32Image>(width, height, kRgb32White);
}

TEST(PageCache, DropsTheLeastRecentlyUsedPagesPastTheBudget) {
  PageCache cache(3 * 400);  // three 10 x 10 pictures
  for (int page = 1; page <= 3; ++page) cache.Insert(page, Picture(10, 10));
  EXPECT_TRUE(cache.Find(1));  // page 1 is now the most recent
  cache.Insert(4, Picture(10, 10));
  EXPECT_TRUE(cache.Contains(1));
  EXPECT_FALSE(cache.Contains(2));
  EXPECT_TRUE(cache.Contains(3));
  EXPECT_TRUE(cache.Contains(4));
  EXPECT_EQ(cache.Bytes(), 1200u);
}

TEST(PageCache, KeepsAPictureLargerThanTheBudgetAloneAndAlive) {
  PageCache cache(1000);
  cache.Insert(1, Picture(10, 10));
  PagePicture held = cache.Find(1);
  cache.Insert(2, Picture(20, 20));
  EXPECT_FALSE(cache.Contains(1));
  EXPECT_TRUE(cache.Contains(2));
  EXPECT_EQ(cache.Bytes(), 1600u);
  EXPECT_EQ(held->width, 10);  // still usable by whoever draws it
  cache.Insert(2, Picture(5, 5));
  EXPECT_EQ(cache.Bytes(), 100u);
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(PageCache, TilesSharingAPictureCountItOnceAndLeaveTogether) {
  PageCache cache(2 * 400 + 200);  // two 10 x 10 pictures and a half
  const PagePicture painted = Picture(10, 10);
  cache.Insert(PictureKey{1, 0, 0}, PicturePart{painted, 0, 0});
  cache.Insert(PictureKey{1, 1, 0}, PicturePart{painted, 5, 0});
  EXPECT_EQ(cache.Bytes(), 400u);
  {
    const PicturePart right = cache.FindPart(PictureKey{1, 1, 0});
    ASSERT_TRUE(right);
    EXPECT_EQ(right.Pixels(5, 10).pixels, painted->pixels.data() + 5);
    EXPECT_EQ(right.Pixels(5, 10).stride, 10);
  }
  cache.Insert(2, Picture(10, 10));
  EXPECT_EQ(cache.Bytes(), 800u);
  // Over budget: the least recently used key's picture goes, with the other key on it, though
  // that one was used more recently than page 2.
  cache.Insert(3, Picture(10, 10));
  EXPECT_FALSE(cache.Contains(PictureKey{1, 0, 0}));
  EXPECT_FALSE(cache.Contains(PictureKey{1, 1, 0}));
  EXPECT_TRUE(cache.Contains(2));
  EXPECT_TRUE(cache.Contains(3));
  EXPECT_EQ(cache.Bytes(), 800u);
  EXPECT_EQ(painted.use_count(), 1);  // the cache let go of it entirely
}

}  // namespace
