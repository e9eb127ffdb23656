#pragma once
// A page picture that is the whole page drawn from one image (a scanned page) is taken from that
// image rather than cut out of a render: the image's own JPEG bytes when it is a plain JPEG, else
// its own pixels encoded at its own resolution. Rendering it at the capture resolution and
// encoding the render again costs time, blurs it and can make it larger than the scan itself.
#include <cstdint>
#include <vector>

#include <mupdf/fitz.h>

struct DisplayItemList;

// The image drawn by the display item numbered `displayItemNo` when it is the whole page: drawn
// upright, unmirrored and opaque at full alpha, with no clip, group or mask open around it,
// covering `pageBounds` to within a point on every side, and with nothing painted over it
// afterwards (the capture paints no glyphs but the coloured glyphs of Type 3 fonts, which count).
// Null otherwise. The list keeps the image; the caller takes no reference.
fz_image* WholePageImage(fz_context* ctx, const DisplayItemList& list, int displayItemNo,
                         fz_rect pageBounds);

// JPEG bytes of the image at its own resolution: its own bytes when it is a baseline JPEG of grey
// or RGB samples the library hands back untouched, else its pixels (grey kept grey) encoded at
// `quality` with the density it has on a page `pageWidth` points wide. False when the image
// cannot be decoded or holds more than `maxPixels` pixels; the caller then cuts it from a render.
bool WholePageImageJpeg(fz_context* ctx, fz_image* image, float pageWidth, int quality,
                        long long maxPixels, std::vector<std::uint8_t>& jpeg);
