#pragma once
// Geometry and colour records shared by the page model. Lengths are PDF points with the origin at
// the top left of the page and y growing downwards.
#include <cmath>

// x, y, width, height.
struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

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
