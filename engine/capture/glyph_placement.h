#pragma once
// Where the glyphs of one span of text land on the page. Every glyph of a span has the span's
// text matrix moved to the glyph's own origin, so the glyphs' matrices share their linear part
// and differ only in where they start. The text device places tens of thousands of glyph boxes
// a page; working out once per span what the library would work out for every glyph (which way
// its rectangle transform goes) saves two library calls per glyph, with the same numbers to the
// last bit: the same products and sums in the same order.
#include <mupdf/fitz.h>

#include <cmath>

class GlyphPlacement {
 public:
  // `linear` is the span's text matrix followed by `ctm`, both without their translation's
  // text part (fz_concat of the text matrix with e = f = 0, and ctm).
  GlyphPlacement(fz_matrix linear, fz_matrix ctm);

  // The matrix of a glyph at text-space origin (x, y): what fz_concat gives for the text matrix
  // moved to (x, y), followed by ctm.
  fz_matrix At(float x, float y) const;

  // `r` carried to the page by a matrix from At: what fz_transform_rect gives.
  fz_rect Box(fz_rect r, fz_matrix glyph) const;

 private:
  fz_matrix linear_;
  fz_matrix ctm_;
  // The matrix neither turns nor slants (by the library's measure of negligible), so a box's
  // two corners give the transformed box.
  bool upright_ = false;
};

// The length of (x, y), bit for bit what std::hypot gives for floats: the C library works it
// out as the square root of the sum of squares in double precision (where the squares are exact
// and the sum is rounded once) and rounds the root to float. Written out here, the pen distance
// of every glyph costs a few instructions instead of a library call.
inline float PenDistance(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::hypot(x, y);
  const double dx = x;
  const double dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
