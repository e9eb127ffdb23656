#pragma once
// Real pages for the preview's pixel checks, and how far two pixels differ. The pages hold text,
// a thin diagonal line, a band and a small picture, so that a misplaced, misturned or smudged
// part of a picture shows.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/pdf_fixture.h"

// A path cut by a tile's border may start one sub-pixel sample (of 17 across) off: 255 / 17.
constexpr int kSmoothingLevels = 15;

// The largest difference of one of the four channels of two 32-bit pixels.
inline int LargestChannelDifference(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int difference =
        static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    largest = std::max(largest, std::abs(difference));
  }
  return largest;
}

// Appends a drawn page of width x height points whose text is `word` and whose picture has
// `blue` in every pixel.
inline void AddDrawnPage(PdfFixture& pdf, float width, float height, const std::string& word,
                         std::uint8_t blue) {
  const int page = pdf.AddPage(
      "0 0 1 RG 0.7 w 20 30 m 290 190 l S 1 0 0 rg 40 120 200 6 re f "
      "q 120 0 0 60 150 20 cm /Im1 Do Q BT /F1 31 Tf 30 150 Td (" +
          word + " Ag) Tj ET",
      width, height);
  pdf.AddFont(page, "F1");
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      rgb.push_back(static_cast<std::uint8_t>(x * 30));
      rgb.push_back(static_cast<std::uint8_t>(y * 40));
      rgb.push_back(blue);
    }
  }
  pdf.AddImage(page, "Im1", 8, 6, rgb);
}
