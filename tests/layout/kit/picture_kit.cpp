/*
 * Puts drawings, pictures and marked areas straight into a page's lists, and turns the pictures
 * and drawings back into text a test can compare. Groups and pictures are made in the page's
 * arena, while marked areas stay with the helper that added them. ClippedShape builds on Shape,
 * and DumpPictures writes its coordinates through Number.
 */
#include "layout/kit/picture_kit.h"

#include <cmath>
#include <cstdio>

namespace kit {

namespace {

std::string Number(float v) {
  char text[32];
  // A value within 0.05 of a whole number drops its decimal: 31.96 prints as 32, not 32.0, while
  // 31.9 stays 31.9.
  if (std::fabs(v - std::round(v)) < 0.05f) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(v));
  } else {
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  }
  return text;
}

}  // namespace

DrawGroup* Shape(nsPDFData::CTextPage& page, const RectF& bounds, int pieces,
                 const ShapeStyle& style) {
  DrawGroup* group = page.arena.Make<DrawGroup>();
  group->bounds = bounds;
  group->filled = style.filled ? 1 : 0;
  group->alpha = style.filled ? 255 : 0;
  group->visible = style.visible ? 1 : 0;
  group->displayItemNo = style.number;
  for (int i = 0; i < pieces; ++i) {
    auto* item = new DrawItem;
    // Three pieces in a box from y 10 to 40 start at 10, 25, 40 and end at 40, 25, 10. A single
    // piece takes t = 0, which avoids dividing by zero.
    const float t = pieces > 1 ? static_cast<float>(i) / static_cast<float>(pieces - 1) : 0;
    item->points.x0 = bounds.x;
    item->points.y0 = bounds.y + t * bounds.height;
    item->points.x1 = bounds.x + bounds.width;
    item->points.y1 = bounds.y + (1 - t) * bounds.height;
    item->lineWidth = style.lineWidth;
    item->alpha = 255;
    item->bounds = bounds;
    item->ruleRect = bounds;
    group->items.emplace_back(item);
  }
  page.drawGroups.push_back(group);
  return group;
}

DrawGroup* ClippedShape(nsPDFData::CTextPage& page, const RectF& bounds, const RectF& clip,
                        int number) {
  DrawGroup* group = Shape(page, bounds, 1, {.number = number, .filled = true});
  group->clipped = 1;
  group->clipRect = clip;
  return group;
}

ImageItem* Picture(nsPDFData::CTextPage& page, const RectF& rect, int number) {
  ImageItem* picture = page.arena.Make<ImageItem>();
  picture->rect = rect;
  picture->displayItemNo = number;
  page.images.push_back(picture);
  return picture;
}

void MarkedAreas::Add(nsPDFData::CTextPage& page, const RectF& rect) {
  auto area = std::make_unique<CPageArea>();
  area->rect = rect;
  area->kind = kAreaImage;
  // The page gets a bare pointer, so this object must outlive the page's use of the list; the move
  // below leaves the area's address unchanged.
  page.markedImageAreas.push_back(area.get());
  areas_.push_back(std::move(area));
}

std::string DumpPictures(const nsPDFData::CTextPage& page) {
  std::string out;
  for (const ImageItem* p : page.images) {
    out += Number(p->rect.x) + "," + Number(p->rect.y) + " " + Number(p->rect.width) + "x" +
           Number(p->rect.height) + " #" + std::to_string(p->displayItemNo) + "\n";
  }
  return out;
}

std::string DrawingNumbers(const nsPDFData::CTextPage& page) {
  std::string out;
  for (const DrawGroup* g : page.drawGroups) {
    if (!out.empty()) out += " ";
    out += std::to_string(g->displayItemNo);
  }
  return out;
}

}  // namespace kit
