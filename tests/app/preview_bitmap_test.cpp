// The Qt wrappers of the bitmap helpers: same pixels as the core's, no rows turned over.
#include <gtest/gtest.h>

#include <QImage>

#include "app/bitmap_qt.h"

namespace {

TEST(PreviewBitmaps, ComposedPicturesKeepTheirRowOrder) {
  Rgb32Image picture(2, 3, kRgb32White);
  picture.pixels[0] = 0xFFFF0000u;  // top-left red
  const QImage image = ToQImage(picture);
  ASSERT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 2), qRgb(255, 255, 255));
  EXPECT_TRUE(ToQImage(Rgb32Image()).isNull());
}

TEST(PreviewBitmaps, BlitClipsAndRotateTurnsCounterClockwise) {
  QImage source(4, 2, QImage::Format_RGB32);
  source.fill(qRgb(0, 0, 255));
  source.setPixel(3, 0, qRgb(255, 0, 0));  // top-right
  QImage dest(3, 3, QImage::Format_ARGB32);
  dest.fill(qRgb(255, 255, 255));
  BlitBitmap(source, 2, 0, dest, 1, 1, 5, 5);
  EXPECT_EQ(dest.format(), QImage::Format_RGB32);
  EXPECT_EQ(dest.pixel(2, 1), qRgb(255, 0, 0));
  EXPECT_EQ(dest.pixel(1, 2), qRgb(0, 0, 255));
  EXPECT_EQ(dest.pixel(0, 0), qRgb(255, 255, 255));

  const QImage turned = RotateBitmap(source, 90);
  ASSERT_EQ(turned.width(), 2);
  ASSERT_EQ(turned.height(), 4);
  EXPECT_EQ(turned.pixel(0, 0), qRgb(255, 0, 0));  // the top edge went to the left
}

}  // namespace
