#pragma once
// Geometry and colour records shared by the page model. Lengths are PDF points with the origin at
// the top left of the page and y growing downwards.
#include <algorithm>
#include <cmath>

// x, y, width, height.
struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// True when a and b overlap by more than 6 points both ways, or by more than two thirds of a's
// width and height.
inline bool RectsOverlapMuch(const RectF& a, const RectF& b) {
  const float width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  if (width <= 0 || height <= 0) return false;
  if (width > 6 && height > 6) return true;
  return width > a.width * 2 / 3 && height > a.height * 2 / 3;
}

// Drawings, highlights, underlines, cell sides and fills hold channels 0..255.
struct RgbColor {
  double red = 0;
  double green = 0;
  double blue = 0;
};

struct RgbaColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;
};

// Sort predicate for boundary vectors: true when b > a.
inline bool IsFloatGreater(float a, float b) { return b > a; }

inline float SqrtF(float value) { return std::sqrt(value); }
