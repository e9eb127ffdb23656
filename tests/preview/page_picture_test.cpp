#include "preview/page_picture.h"

#include <gtest/gtest.h>

namespace {

TEST(PagePicture, TurnsBottomUpBlueGreenRedRowsIntoTopDownPixels) {
  ImageItem thumbnail;
  thumbnail.pixelWidth = 2;
  thumbnail.pixelHeight = 2;
  // Bottom row first: blue then green; top row: red then white.
  const std::uint8_t bytes[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  AssignImageData(thumbnail, bytes, sizeof bytes);
  const Rgb32Image picture = PagePictureFromThumbnail(thumbnail);
  ASSERT_EQ(picture.width, 2);
  EXPECT_EQ(picture.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(picture.At(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(picture.At(0, 1), 0xFF0000FFu);
  EXPECT_EQ(picture.At(1, 1), 0xFF00FF00u);

  thumbnail.dataSize = 12;  // short of the size it claims
  EXPECT_TRUE(PagePictureFromThumbnail(thumbnail).IsEmpty());
}

}  // namespace
