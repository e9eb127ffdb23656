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

}  // namespace
