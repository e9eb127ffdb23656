// The picture pool hands the buffers of pictures let go of to the next pictures: the reused buffer
// must hold exactly what was asked (never the pixels it held before), the spares must stay within
// their bound, and pictures may outlive the pool.
#include "preview/picture_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

constexpr std::uint32_t kStale = 0xFF123456u;
constexpr std::size_t kPixelBytes = sizeof(std::uint32_t);

bool AllPixelsAre(const Rgb32Image& picture, std::uint32_t colour) {
  return std::all_of(picture.pixels.begin(), picture.pixels.end(),
                     [colour](std::uint32_t p) { return p == colour; });
}

// A shared picture of w x h taken from the pool and painted `colour`; its buffer's address in
// *buffer.
PagePicture Painted(PicturePool& pool, int w, int h, std::uint32_t colour,
                    const std::uint32_t** buffer) {
  std::unique_ptr<Rgb32Image> picture = pool.TakeUnfilled(w, h);
  FillRgb32(picture->View(), colour);
  *buffer = picture->pixels.data();
  return pool.Share(std::move(picture));
}

TEST(PicturePool, APictureLetGoOfLendsItsBufferFilledAsAsked) {
  auto pool = std::make_shared<PicturePool>(std::size_t{1} << 20);
  const std::uint32_t* first = nullptr;
  PagePicture stale = Painted(*pool, 40, 30, kStale, &first);
  EXPECT_EQ(pool->SpareCount(), 0u);
  stale.reset();
  EXPECT_EQ(pool->SpareCount(), 1u);
  EXPECT_EQ(pool->SpareBytes(), 40u * 30u * kPixelBytes);
  // Smaller, in the same buffer, and white through and through.
  const std::unique_ptr<Rgb32Image> white = pool->Take(30, 20, kRgb32White);
  EXPECT_EQ(white->pixels.data(), first);
  EXPECT_EQ(white->width, 30);
  EXPECT_EQ(white->height, 20);
  EXPECT_EQ(white->pixels.size(), 600u);
  EXPECT_TRUE(AllPixelsAre(*white, kRgb32White));
  EXPECT_EQ(pool->SpareCount(), 0u);
  // None spare: a new white picture.
  const std::unique_ptr<Rgb32Image> fresh = pool->Take(5, 5, kRgb32White);
  EXPECT_TRUE(AllPixelsAre(*fresh, kRgb32White));
}

TEST(PicturePool, ASpareGrownWithinItsBufferIsFilledThroughout) {
  auto pool = std::make_shared<PicturePool>(std::size_t{1} << 20);
  const std::uint32_t* first = nullptr;
  Painted(*pool, 40, 30, kStale, &first).reset();
  // Shrunk, let go again, then grown back past its size into the rest of its buffer.
  Painted(*pool, 10, 10, kStale, &first).reset();
  const std::unique_ptr<Rgb32Image> grown = pool->Take(40, 30, kRgb32White);
  EXPECT_EQ(grown->pixels.data(), first);
  EXPECT_EQ(grown->pixels.size(), 1200u);
  EXPECT_TRUE(AllPixelsAre(*grown, kRgb32White));
}

TEST(PicturePool, TakesTheSmallestSpareThatHoldsThePicture) {
  auto pool = std::make_shared<PicturePool>(std::size_t{1} << 20);
  const std::uint32_t* large = nullptr;
  const std::uint32_t* small = nullptr;
  PagePicture a = Painted(*pool, 100, 100, kStale, &large);
  PagePicture b = Painted(*pool, 50, 100, kStale, &small);
  a.reset();
  b.reset();
  ASSERT_EQ(pool->SpareCount(), 2u);
  // An edge tile takes the small buffer and leaves the large one for a full tile.
  EXPECT_EQ(pool->TakeUnfilled(50, 90)->pixels.data(), small);
  EXPECT_EQ(pool->TakeUnfilled(100, 100)->pixels.data(), large);
  EXPECT_EQ(pool->SpareCount(), 0u);
}

TEST(PicturePool, SparesStayWithinTheirBoundAndAreReleased) {
  const std::size_t tileBytes = 64 * 64 * kPixelBytes;
  auto pool = std::make_shared<PicturePool>(2 * tileBytes);
  const std::uint32_t* buffer = nullptr;
  for (int i = 0; i < 3; ++i) {
    // Three held at once, then all let go of: only two are kept.
    PagePicture a = Painted(*pool, 64, 64, kStale, &buffer);
    PagePicture b = Painted(*pool, 64, 64, kStale, &buffer);
    PagePicture c = Painted(*pool, 64, 64, kStale, &buffer);
  }
  EXPECT_EQ(pool->SpareCount(), 2u);
  EXPECT_LE(pool->SpareBytes(), 2 * tileBytes);
  pool->Release();
  EXPECT_EQ(pool->SpareCount(), 0u);
  EXPECT_EQ(pool->SpareBytes(), 0u);
}

TEST(PicturePool, APictureOutlivesItsPool) {
  auto pool = std::make_shared<PicturePool>();
  const std::uint32_t* buffer = nullptr;
  PagePicture kept = Painted(*pool, 8, 8, kRgb32White, &buffer);
  pool.reset();
  EXPECT_TRUE(AllPixelsAre(*kept, kRgb32White));
  kept.reset();  // freed, with no pool to go back to
}

TEST(PicturePool, RefusesWhatAnImageRefuses) {
  auto pool = std::make_shared<PicturePool>();
  EXPECT_TRUE(pool->Take(0, 10, kRgb32White)->IsEmpty());
  EXPECT_TRUE(pool->TakeUnfilled(10, -1)->IsEmpty());
}

}  // namespace
