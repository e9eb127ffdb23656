#pragma once
// What a raster refuses to paint. The PDF library paints a tiling pattern's repeats and a mesh
// shading's triangles each in one loop that reads no stop flag and takes no memory on the way, so
// a page's stop cannot end it: a pattern stepping by a sliver of a pixel, or a few kilobytes of
// shading that stack thousands of page-sized triangles, would hold a page (and a cancel) for
// minutes or hours. Such an item is refused before it is painted; the render fails and its
// picture is left out, while what merely records the page plays the item as it is.
#include <mupdf/fitz.h>

struct DisplayItem;

// Whether painting the tiling pattern `item` begins, with the replay's `transform`, repeats its
// tile within `scissor` (device pixels) more often than a raster paints.
bool TileTooFineToPaint(const DisplayItem& item, fz_matrix transform, fz_irect scissor);

// Whether the mesh shading `item` fills, with the replay's `transform`, paints more pixels within
// `scissor` (its triangles' areas added up) than a raster paints. The mesh is read to tell.
bool ShadeTooCostlyToPaint(fz_context* ctx, const DisplayItem& item, fz_matrix transform,
                           fz_irect scissor);
