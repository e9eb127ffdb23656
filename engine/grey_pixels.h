#pragma once
// Whether a raster carries any colour: a picture drawn in black, white and greys only can be
// encoded as one grey channel and still show the very same pixels.
#include <cstddef>
#include <cstdint>

// True when every pixel of the raster has its red, green and blue samples alike. `components`
// is 3 (RGB) or 4 (RGB and a byte that is not looked at); rows are `stride` bytes apart.
bool EveryPixelGrey(const std::uint8_t* samples, int components, int width, int height,
                    std::ptrdiff_t stride);
