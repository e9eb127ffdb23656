// The glyph placement of a span: its glyph matrices and boxes are the library's own to the last
// bit, for upright, mirrored, turned and slanted text, empty and infinite boxes included.
#include <gtest/gtest.h>

#include <mupdf/fitz.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/capture/glyph_placement.h"

namespace {

bool SameBits(const fz_rect& a, const fz_rect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const fz_matrix& a, const fz_matrix& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

fz_matrix WithoutOrigin(fz_matrix m) {
  m.e = 0;
  m.f = 0;
  return m;
}

TEST(GlyphPlacement, MatricesAndBoxesAreTheLibrarysOwn) {
  // Text matrices: upright, mirrored either way, turned a quarter both ways and upside down,
  // slanted, and one whose turn is below the library's measure of negligible.
  const std::vector<fz_matrix> textMatrices = {
      {11.04f, 0, 0, 11.04f, 0, 0},       {-9.5f, 0, 0, 9.5f, 0, 0},
      {9.5f, 0, 0, -9.5f, 0, 0},          {0, 12.3f, -12.3f, 0, 0, 0},
      {0, -7.1f, 7.1f, 0, 0, 0},          {-10.2f, 0, 0, -10.2f, 0, 0},
      {8.66f, 5.0f, -5.0f, 8.66f, 0, 0},  {10.0f, 0, 2.1f, 10.0f, 0, 0},
      {10.0f, 1e-9f, -1e-9f, 10.0f, 0, 0}};
  // Page transforms: the usual flip of a page of 792 points, a scaled one and a turned one.
  const std::vector<fz_matrix> transforms = {
      {1, 0, 0, -1, 0, 792.0f}, {1.3333334f, 0, 0, -1.3333334f, 0, 1056.0f}, {0, 1, 1, 0, 0, 0}};
  const std::vector<fz_point> origins = {{72.3f, 700.17f}, {0, 0}, {-13.7f, 1e5f}, {311.9f, 0.1f}};
  const std::vector<fz_rect> boxes = {{0, -0.212f, 0.556f, 0.718f},
                                      {-0.2f, -0.25f, 0, 0.9f},
                                      {0.5f, 0.9f, 0.1f, -0.2f},  // empty
                                      fz_infinite_rect};
  for (const fz_matrix& text : textMatrices) {
    for (const fz_matrix& ctm : transforms) {
      const GlyphPlacement placement(fz_concat(WithoutOrigin(text), ctm), ctm);
      for (const fz_point& origin : origins) {
        fz_matrix moved = text;
        moved.e = origin.x;
        moved.f = origin.y;
        const fz_matrix expected = fz_concat(moved, ctm);
        const fz_matrix glyph = placement.At(origin.x, origin.y);
        EXPECT_TRUE(SameBits(glyph, expected)) << text.a << " " << text.b << " " << ctm.a;
        for (const fz_rect& box : boxes) {
          EXPECT_TRUE(SameBits(placement.Box(box, glyph), fz_transform_rect(box, expected)))
              << text.a << " " << text.b << " " << text.c << " " << ctm.a << " " << box.x0;
        }
      }
    }
  }
}

TEST(GlyphPlacement, PenDistanceIsTheLibrarysHypotenuse) {
  // Pen jumps of a page, tiny and huge ones, signed zeros, overflow, infinities and NaN.
  const std::vector<float> values = {0.0f,     -0.0f,    1.0f,      -3.0f,  0.1f,    7.25e-3f,
                                     123.456f, -791.99f, 1e-30f,    1e-45f, 1.5e19f, -2.9e38f,
                                     3.4e38f,  INFINITY, -INFINITY, NAN};
  for (float x : values) {
    for (float y : values) {
      const float expected = std::hypot(x, y);
      const float got = PenDistance(x, y);
      EXPECT_TRUE(std::memcmp(&expected, &got, sizeof got) == 0 ||
                  (std::isnan(expected) && std::isnan(got)))
          << x << " " << y;
    }
  }
  // A sweep of the distances a page's glyphs jump, every bit pattern of a range of floats.
  std::uint32_t bits = 0x3C000000;  // about 0.0078
  for (int i = 0; i < 200000; ++i, bits += 4099) {
    float x = 0;
    std::memcpy(&x, &bits, sizeof x);
    const float y = x * 0.37f - 1.0f;
    const float expected = std::hypot(x, y);
    const float got = PenDistance(x, y);
    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << x << " " << y;
  }
}

}  // namespace
