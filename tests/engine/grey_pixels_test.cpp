// The grey test of a raster: true only when every pixel has its red, green and blue alike, in
// rows of any width (read sixteen bytes at a time and pixel by pixel at the end), with or without a
// fourth byte a pixel and spare bytes after each row; and the grey levels taken out in that test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/grey_pixels.h"

namespace {

// A grey raster whose spare bytes (the fourth byte of a pixel, the padding after a row) are
// coloured noise, which the test must not look at.
struct GreyRaster {
  int width, height, components, padding;
  std::vector<std::uint8_t> bytes;

  GreyRaster(int w, int h, int n, int pad) : width(w), height(h), components(n), padding(pad) {
    bytes.assign(static_cast<std::size_t>(Stride()) * h, 0x5A);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* pixel = &bytes[y * Stride() + x * n];
        const auto grey = static_cast<std::uint8_t>(x * 37 + y * 11);
        pixel[0] = pixel[1] = pixel[2] = grey;
        if (n == 4) pixel[3] = static_cast<std::uint8_t>(x * 5 + 1);
      }
  }
  std::ptrdiff_t Stride() const {
    return static_cast<std::ptrdiff_t>(width) * components + padding;
  }
  bool Grey() const { return EveryPixelGrey(bytes.data(), components, width, height, Stride()); }
  // The grey levels PackGreyRows takes out, in rows of `width` and two spare bytes; empty when it
  // finds colour.
  std::vector<std::uint8_t> Packed() const {
    const std::ptrdiff_t outStride = width + 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outStride) * height, 0xA5);
    if (!PackGreyRows(bytes.data(), components, width, height, Stride(), out.data(), outStride))
      return {};
    return out;
  }
  // What Packed gives for a grey raster: each pixel's level, the spare bytes untouched.
  std::vector<std::uint8_t> Levels() const {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) out.push_back(bytes[y * Stride() + x * components]);
      out.insert(out.end(), 2, 0xA5);
    }
    return out;
  }
};

// The grey levels are taken out of a grey raster of any width (whole steps of sixteen pixels and
// the pixels after them), and nothing out of one with a single sample of colour anywhere.
TEST(GreyPixelsTest, GreyOnlyWhenNoPixelHasColour) {
  for (int components : {3, 4})
    for (int padding : {0, 5})
      for (int width = 1; width <= 35; ++width) {
        SCOPED_TRACE(std::to_string(components) + " samples, " + std::to_string(width) +
                     " wide, padding " + std::to_string(padding));
        GreyRaster raster(width, 3, components, padding);
        EXPECT_TRUE(raster.Grey());
        EXPECT_EQ(raster.Packed(), raster.Levels());
        // One sample of one pixel one level off, anywhere in the last row, is colour.
        for (int x = 0; x < width; ++x)
          for (int c = 0; c < 3; ++c) {
            GreyRaster coloured = raster;
            coloured.bytes[2 * coloured.Stride() + x * components + c] ^= 1;
            EXPECT_FALSE(coloured.Grey()) << "pixel " << x << " sample " << c;
            EXPECT_TRUE(coloured.Packed().empty()) << "pixel " << x << " sample " << c;
          }
      }
}

TEST(GreyPixelsTest, OtherFormsAreNotTakenForGrey) {
  const std::vector<std::uint8_t> samples(64, 128);
  EXPECT_FALSE(EveryPixelGrey(samples.data(), 1, 8, 8, 8));
  EXPECT_FALSE(EveryPixelGrey(samples.data(), 2, 4, 8, 8));
  std::vector<std::uint8_t> out(64);
  EXPECT_FALSE(PackGreyRows(samples.data(), 1, 8, 8, 8, out.data(), 8));
  EXPECT_FALSE(PackGreyRows(samples.data(), 2, 4, 8, 8, out.data(), 8));
}

}  // namespace
