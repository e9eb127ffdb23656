#pragma once
// Geometry and colour records shared by the page model. Lengths are PDF points with the origin at
// the top left of the page and y growing downwards.
#include <algorithm>
#include <cmath>

#include "foundation/angles.h"

// Two boxes that overlap by more than this both ways share more than a stray edge or a serif.
constexpr float kMuchOverlapPoints = 6;
// Or they do when the overlap covers two thirds of the first box's width and height, which catches
// small boxes that lie almost wholly inside the other (worked out as extent * 2 / 3, whose
// rounding the results depend on).
constexpr float kMuchOverlapShareNumerator = 2;
constexpr float kMuchOverlapShareDenominator = 3;

// A point of a page, in points.
struct PagePoint {
  float x = 0;
  float y = 0;
};

// A position in preview pixels.
struct ViewPoint {
  int x = 0;
  int y = 0;
};

// x, y, width, height.
struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

inline float RightOf(const RectF& r) { return r.x + r.width; }
inline float BottomOf(const RectF& r) { return r.y + r.height; }

// How far a and b overlap horizontally (vertically); minus the gap where they are apart.
inline float OverlapWidth(const RectF& a, const RectF& b) {
  return std::min(RightOf(a), RightOf(b)) - std::max(a.x, b.x);
}
inline float OverlapHeight(const RectF& a, const RectF& b) {
  return std::min(BottomOf(a), BottomOf(b)) - std::max(a.y, b.y);
}

// The smallest rectangle holding both.
inline RectF UnionRect(const RectF& a, const RectF& b) {
  RectF r{};
  r.x = std::min(a.x, b.x);
  r.y = std::min(a.y, b.y);
  r.width = std::max(RightOf(a), RightOf(b)) - r.x;
  r.height = std::max(BottomOf(a), BottomOf(b)) - r.y;
  return r;
}

// The common part of a and b; a negative width or height is the gap between them that way.
inline RectF IntersectRect(const RectF& a, const RectF& b) {
  RectF r{};
  r.x = std::max(a.x, b.x);
  r.y = std::max(a.y, b.y);
  r.width = OverlapWidth(a, b);
  r.height = OverlapHeight(a, b);
  return r;
}

// True when a and b overlap by more than kMuchOverlapPoints both ways, or by more than two thirds
// of a's width and height.
inline bool RectsOverlapMuch(const RectF& a, const RectF& b) {
  const float width = OverlapWidth(a, b);
  const float height = OverlapHeight(a, b);
  if (width <= 0 || height <= 0) return false;
  if (width > kMuchOverlapPoints && height > kMuchOverlapPoints) return true;
  return width > a.width * kMuchOverlapShareNumerator / kMuchOverlapShareDenominator &&
         height > a.height * kMuchOverlapShareNumerator / kMuchOverlapShareDenominator;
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
