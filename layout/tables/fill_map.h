#pragma once
// Which filled shape paints each whole point of a page: the source of table cell backgrounds.
#include <cstdint>
#include <vector>

#include "model/page_model.h"

// Colours of the fill map, red, green, blue, alpha 0..255; index n >= 1 names entry n - 1.
using FillColourList = std::vector<RgbaColor>;

// Indexes are 16-bit so that a page of many colours never wraps onto a wrong one. The map is
// bounded: a page too large for it gets none. It holds only the box the shapes paint on the page
// (whole points from left, top), since a page's fills usually cover a small part of it and the
// map is made anew for every page.
struct FillMap {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> cells;  // row by row from (left, top); 0: no filled shape

  // The index at a whole point of the page; points outside the map count as empty.
  std::uint16_t At(int x, int y) const;
  // The index painted on every whole point of columns [x0, x1) and rows [y0, y1); 0 when the box
  // holds no point, reaches outside the map, or holds an empty point or two different indexes.
  std::uint16_t OneIndexIn(long long x0, long long x1, long long y0, long long y1) const;
};

constexpr std::size_t kMaxFillMapCells = 16u * 1024u * 1024u;
// Painted where a shape brings one colour more than the indexes can name: it never gives a fill.
constexpr std::uint16_t kFillIndexOverflow = 0xFFFF;

// Paints the shapes in drawing order into the map (emptied first, its memory kept) of width x
// height points, refilling the
// colour list (equal colours share an index). False (no map) without shapes, or when the size is
// not finite, not positive or beyond the bound. `shapes` ends sorted by top again.
bool BuildFillMap(FillMap& map, FillColourList& colours, std::vector<DrawGroup*>& shapes,
                  float width, float height);
