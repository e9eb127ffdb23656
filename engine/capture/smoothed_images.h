#pragma once
// Pictures painted smoothly where the library paints them in blocks. The library interpolates a
// picture's pixels when it enlarges the picture up to twice, but beyond that (unless the file
// asks for interpolation) paints each pixel as a square block. A page scanned or captured at a low
// resolution and rendered at the recogniser's then shows its letters as staircases of blocks,
// which the recogniser reads worse than the picture itself: an interpolated stand-in of the same
// pixels paints them as the eye sees them.
#include <mupdf/fitz.h>

// Whether the picture `image`, drawn at `ctm` (its unit square to device pixels), is enlarged
// beyond what the library interpolates and is not marked for interpolation by the file.
bool PaintedInBlocks(const fz_image* image, fz_matrix ctm);

// A new picture of the same pixels (and soft mask) as `image`, decoded once into pixels of its
// own and marked for interpolation; the caller drops it. Throws a library error when the picture
// cannot be decoded.
fz_image* SmoothedStandIn(fz_context* ctx, fz_image* image, fz_matrix ctm);
