// Sizing a picture's decoding from what it declares, before the library reads any of it.
#include "engine/capture/image_decode_budget.h"

#include <mupdf/fitz.h>

namespace {

// Masks of masks are not made by real files; a chain this deep is counted no further.
constexpr int kDeepestMaskChain = 8;

}  // namespace

double DecodedImageBytes(const fz_image* image) {
  double bytes = 0;
  for (int depth = 0; image != nullptr && depth < kDeepestMaskChain; ++depth) {
    const double rowBits = double(image->w) * double(image->n) * double(image->bpc);
    bytes += (rowBits + 7) / 8 * double(image->h);
    image = image->mask;
  }
  return bytes;
}

bool LeaveOutCostlyImage(fz_context* ctx, const fz_image* image) {
  if (DecodedImageBytes(image) <= kMostDecodedImageBytes) return false;
  fz_warn(ctx, "a picture of %d x %d pixels is too large to decode and is left out", image->w,
          image->h);
  return true;
}
