#pragma once
// Whether a raster carries any colour: a picture drawn in black, white and greys only can be
// encoded as one grey channel and still show the very same pixels; and that one channel taken
// out of it.
#include <cstddef>
#include <cstdint>

// True when every pixel of the raster has its red, green and blue samples alike. `components`
// is 3 (RGB) or 4 (RGB and a byte that is not looked at); rows are `stride` bytes apart.
bool EveryPixelGrey(const std::uint8_t* samples, int components, int width, int height,
                    std::ptrdiff_t stride);

// When every pixel of the raster is grey (as EveryPixelGrey), writes each pixel's grey level to
// the first `width` bytes of `out`'s rows, `outStride` bytes apart, and returns true. Returns
// false, with `out` partly written, at the first row that holds a colour or for any other form.
// The test and the copy are one pass over the raster.
bool PackGreyRows(const std::uint8_t* samples, int components, int width, int height,
                  std::ptrdiff_t stride, std::uint8_t* out, std::ptrdiff_t outStride);
