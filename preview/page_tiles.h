#pragma once
// The arithmetic of pages shown in tiles: which rectangle of a page's upright picture a
// rectangle of its turned picture shows, and which square tiles of a fixed side cover a
// rectangle. A page whose whole picture would be large is rendered tile by tile, only where the
// view shows it.
#include "preview/page_source.h"

// The rectangle of the upright picture (of size `upright`) that `shown`, a rectangle of the
// picture turned counter-clockwise by `rotation` (0, 90, 180 or 270) degrees, shows. Turning the
// upright rectangle's pixels by `rotation` gives exactly the shown rectangle's pixels.
PixelRect UnturnedRect(const PixelRect& shown, int rotation, PixelSize upright);

// The tiles that cover a non-empty rectangle of non-negative pixels: columns and rows, both
// ends included.
struct TileSpan {
  int firstColumn = 0;
  int lastColumn = -1;
  int firstRow = 0;
  int lastRow = -1;
};
TileSpan TilesCovering(const PixelRect& rect, int tileSide);
// The pixels of the tile at `column` and `row`, before cutting to the picture.
PixelRect TileRect(int column, int row, int tileSide);
