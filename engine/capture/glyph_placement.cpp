// Glyph matrices and boxes of a span, worked out as the library does: its matrix product and,
// for a matrix that neither turns nor slants, its two-corner rectangle transform, inline. Any
// other matrix is left to the library, whose four-corner transform is what it is.
#include "engine/capture/glyph_placement.h"

#include <cfloat>
#include <cmath>
#include <utility>

GlyphPlacement::GlyphPlacement(fz_matrix linear, fz_matrix ctm)
    : linear_(linear),
      ctm_(ctm),
      upright_(std::fabs(linear.b) < FLT_EPSILON && std::fabs(linear.c) < FLT_EPSILON) {}

fz_matrix GlyphPlacement::At(float x, float y) const {
  fz_matrix glyph = linear_;
  glyph.e = x * ctm_.a + y * ctm_.c + ctm_.e;
  glyph.f = x * ctm_.b + y * ctm_.d + ctm_.f;
  return glyph;
}

fz_rect GlyphPlacement::Box(fz_rect r, fz_matrix glyph) const {
  if (!upright_ || fz_is_infinite_rect(r)) return fz_transform_rect(r, glyph);
  if (glyph.a < 0) std::swap(r.x0, r.x1);
  if (glyph.d < 0) std::swap(r.y0, r.y1);
  fz_rect out;
  out.x0 = r.x0 * glyph.a + r.y0 * glyph.c + glyph.e;
  out.y0 = r.x0 * glyph.b + r.y0 * glyph.d + glyph.f;
  out.x1 = r.x1 * glyph.a + r.y1 * glyph.c + glyph.e;
  out.y1 = r.x1 * glyph.b + r.y1 * glyph.d + glyph.f;
  return out;
}
