// Quarter turns map rectangles to rectangles, so the part of the upright picture that a view
// shows of a turned page is found by mapping the view's rectangle back edge by edge; tiles are
// squares on a grid anchored at the picture's top-left corner.
#include "preview/page_tiles.h"

PixelRect UnturnedRect(const PixelRect& shown, int rotation, PixelSize upright) {
  const int w = upright.width;
  const int h = upright.height;
  switch (rotation) {
    // A shown pixel (x, y) comes from the upright pixel (w - 1 - y, x).
    case 90: return {w - shown.bottom, shown.left, w - shown.top, shown.right};
    // ... from (w - 1 - x, h - 1 - y).
    case 180: return {w - shown.right, h - shown.bottom, w - shown.left, h - shown.top};
    // ... from (y, h - 1 - x).
    case 270: return {shown.top, h - shown.right, shown.bottom, h - shown.left};
    default: return shown;
  }
}

TileSpan TilesCovering(const PixelRect& rect, int tileSide) {
  return {rect.left / tileSide, (rect.right - 1) / tileSide, rect.top / tileSide,
          (rect.bottom - 1) / tileSide};
}

PixelRect TileRect(int column, int row, int tileSide) {
  return {column * tileSide, row * tileSide, (column + 1) * tileSide, (row + 1) * tileSide};
}
