#pragma once
// Whether a page's display list can be painted into a grey raster instead of an RGB one: when it
// paints only in grey levels, a grey raster holds the very level each of the RGB raster's three
// samples would, at a third of the memory and of the painting.
#include <mupdf/fitz.h>

struct DisplayItemList;

// What a raster is painted in.
enum class RasterColours {
  kRgb,  // three samples a pixel
  kGrey  // one: only for a list that paints nothing but grey levels (see ColoursOfList)
};

// kGrey when every item of the list paints in grey levels the library carries over to an RGB
// raster unchanged (device grey, or black given as RGB), with nothing whose painting could
// differ between a grey and an RGB raster (pictures, shadings, masks, blended or recoloured
// groups, tiles, glyphs that paint their own colours); kRgb otherwise.
RasterColours ColoursOfList(fz_context* ctx, const DisplayItemList& list);
