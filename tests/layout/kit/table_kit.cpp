/*
 * Draws lines, rectangles, bars, curves and whole grids as groups on a page. Each drawing starts
 * in NewGroup, which numbers the group and appends it to the page, and then gets its pieces from
 * Piece. Grid only places lines, leaving the drawing to StrokeLine or FillBar.
 */
#include "layout/kit/table_kit.h"

#include <algorithm>

namespace kit {

namespace {

// Shared by all pages and not reset between tests, so a group's number depends on what was drawn
// earlier in the same run; only the order is dependable.
int nextDisplayItem = 1000;

DrawItem* Piece(float x0, float y0, float x1, float y1, float width, Ink ink, bool stroked) {
  auto* item = new DrawItem;
  // The first two pairs are the ends of the segment; the other two just repeat its start.
  item->points = {x0, y0, x1, y1, x0, y0, x0, y0};
  item->red = ink.red;
  item->green = ink.green;
  item->blue = ink.blue;
  item->alpha = stroked ? 255 : 0;
  item->lineWidth = width;
  item->isStroked = stroked ? 1 : 0;
  item->bounds = {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + width,
                  std::abs(y1 - y0) + width};
  return item;
}

DrawGroup* NewGroup(nsPDFData::CTextPage* page, bool filled, Ink ink) {
  DrawGroup* group = page->arena.Make<DrawGroup>();
  group->filled = filled ? 1 : 0;
  group->alpha = filled ? 255 : 0;
  group->red = ink.red;
  group->green = ink.green;
  group->blue = ink.blue;
  group->displayItemNo = nextDisplayItem++;
  page->drawGroups.push_back(group);
  return group;
}

}  // namespace

DrawGroup* StrokeLine(nsPDFData::CTextPage* page, float x0, float y0, float x1, float y1,
                      float width, Ink ink, int dash) {
  DrawGroup* group = NewGroup(page, false, ink);
  DrawItem* item = Piece(x0, y0, x1, y1, width, ink, true);
  item->dash = static_cast<DashClass>(dash);
  group->items.emplace_back(item);
  const float c = width / 2;
  group->bounds = {std::min(x0, x1) - c, std::min(y0, y1) - c, std::abs(x1 - x0) + c,
                   std::abs(y1 - y0) + c};
  return group;
}

DrawGroup* FillRect(nsPDFData::CTextPage* page, const RectF& r, Ink ink) {
  DrawGroup* group = NewGroup(page, true, ink);
  const float x1 = r.x + r.width, y1 = r.y + r.height;
  // The edges run round the box, each starting where the last one ended. They have no width and
  // zero alpha, so the colour shows through the group's fill alone.
  for (DrawItem* side :
       {Piece(r.x, r.y, x1, r.y, 0, ink, false), Piece(x1, r.y, x1, y1, 0, ink, false),
        Piece(x1, y1, r.x, y1, 0, ink, false), Piece(r.x, y1, r.x, r.y, 0, ink, false)}) {
    group->items.emplace_back(side);
  }
  group->bounds = r;
  return group;
}

DrawGroup* FillBar(nsPDFData::CTextPage* page, const RectF& r, Ink ink) {
  DrawGroup* group = NewGroup(page, false, ink);
  DrawItem* item =
      r.width < r.height
          ? Piece(r.x + r.width / 2, r.y, r.x + r.width / 2, r.y + r.height, r.width, ink, true)
          : Piece(r.x, r.y + r.height / 2, r.x + r.width, r.y + r.height / 2, r.height, ink, true);
  group->items.emplace_back(item);
  group->bounds = item->bounds;
  return group;
}

DrawGroup* CurveGroup(nsPDFData::CTextPage* page, float x, float y, float radius) {
  DrawGroup* group = NewGroup(page, false, {});
  DrawItem* item = Piece(x + radius, y, x, y + radius, 1, {}, true);
  item->isCurve = 1;
  group->items.emplace_back(item);
  group->bounds = {x, y, radius, radius};
  return group;
}

void Grid(nsPDFData::CTextPage* page, const std::vector<float>& xs, const std::vector<float>& ys,
          int headerRows, bool bars) {
  // Both lists must hold at least one value, since front() and back() are undefined on an empty
  // vector.
  const float left = xs.front(), right = xs.back(), top = ys.front(), bottom = ys.back();
  for (float y : ys) {
    if (bars) {
      FillBar(page, {left, y - 0.25f, right - left, 0.5f});
    } else {
      StrokeLine(page, left, y, right, y);
    }
  }
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const bool inner = i > 0 && i + 1 < xs.size();
    // headerRows is used as an index into ys, so it must be less than ys.size(). With ys 0, 20, 40
    // and one header row, inner lines start at 20 and the outer two at 0.
    const float from = inner ? ys[static_cast<std::size_t>(headerRows)] : top;
    if (bars) {
      FillBar(page, {xs[i] - 0.25f, from, 0.5f, bottom - from});
    } else {
      StrokeLine(page, xs[i], from, xs[i], bottom);
    }
  }
}

}  // namespace kit
