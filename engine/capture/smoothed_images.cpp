// Interpolated stand-ins for pictures the library would paint in blocks (see the header).
#include "engine/capture/smoothed_images.h"

#include <cmath>

namespace {

// The library interpolates a picture enlarged at most this many times in either direction.
constexpr float kLibraryInterpolatesUpTo = 2.0f;

}  // namespace

bool PaintedInBlocks(const fz_image* image, fz_matrix ctm) {
  if (image == nullptr || image->interpolate || image->w <= 0 || image->h <= 0) return false;
  const float across = std::hypot(ctm.a, ctm.b);
  const float down = std::hypot(ctm.c, ctm.d);
  return across > kLibraryInterpolatesUpTo * static_cast<float>(image->w) ||
         down > kLibraryInterpolatesUpTo * static_cast<float>(image->h);
}

fz_image* SmoothedStandIn(fz_context* ctx, fz_image* image, fz_matrix ctm) {
  // The decoded pixels may be the library's cached copy, which other renders share: the mark
  // for interpolation goes on a copy of the stand-in's own.
  fz_pixmap* decoded = fz_get_pixmap_from_image(ctx, image, nullptr, &ctm, nullptr, nullptr);
  fz_pixmap* pixels = nullptr;
  fz_image* standIn = nullptr;
  fz_var(pixels);
  fz_try(ctx) {
    pixels = fz_clone_pixmap(ctx, decoded);
    pixels->flags |= FZ_PIXMAP_FLAG_INTERPOLATE;
    standIn = fz_new_image_from_pixmap(ctx, pixels, image->mask);
    standIn->interpolate = 1;
  }
  fz_always(ctx) {
    fz_drop_pixmap(ctx, pixels);
    fz_drop_pixmap(ctx, decoded);
  }
  fz_catch(ctx) { fz_rethrow(ctx); }
  return standIn;
}
