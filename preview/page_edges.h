#pragma once
// The one-pixel line the view draws on a page's outermost pixels where it shows the page's own
// edge (not where the view cuts the page). The lines are rectangles of view pixels, so that a
// view composed into one picture and a view shown from a kept picture's rows, with the window
// drawing the lines over them, show the same pixels.
#include <cstdint>
#include <vector>

#include "foundation/bitmap_ops.h"
#include "preview/page_source.h"

// Which sides of a page's shown part are the page's own edges.
struct PageEdges {
  bool left = false;
  bool right = false;
  bool top = false;
  bool bottom = false;
};

// The edge lines of the page part shown at `shown` (view pixels), cut to a view of
// viewWidth x viewHeight; none for an empty part.
std::vector<PixelRect> PageEdgeLines(const PixelRect& shown, const PageEdges& edges, int viewWidth,
                                     int viewHeight);
// Paints `lines` in `colour` into `view`, each cut to it.
void PaintEdgeLines(Rgb32View view, const std::vector<PixelRect>& lines, std::uint32_t colour);
