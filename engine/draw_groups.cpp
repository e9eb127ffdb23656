// Drawing groups and picture placements of a page, from the capture device's records. Each
// captured subpath becomes a group of items; dots, page-sized backgrounds and pieces hidden under
// the user's marked picture areas are dropped, very thick bars become filled rectangles, and
// lines that run off the page are cut at its edges, so that the table and decoration passes see
// only what a reader sees.
#include "engine/draw_groups.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/capture/capture_draw_device.h"
#include "engine/capture/capture_session.h"
#include "model/geometry.h"

namespace {

// A lone stroke shorter than this both ways (points) is a dot, not a line.
constexpr float kDotLength = 0.1f;
// A lone stroke wider than this (points) is drawn as a bar and read as a filled rectangle.
constexpr float kBarLineWidth = 6;
// Groups smaller than a point both ways carry nothing.
constexpr float kMinGroupSize = 1;
// A group starting this far before the page's corner and larger than this both ways is a
// background painted over the whole page.
constexpr float kBackgroundOffset = -100;
constexpr float kBackgroundSize = 10000;

double Channel(float value) { return std::clamp(static_cast<double>(value), 0.0, 255.0); }

bool CoveredByMarkedArea(const nsPDFData::CTextPage& page, const RectF& r) {
  for (const CPageArea* area : page.markedImageAreas) {
    const RectF& a = area->rect;
    if (RectCoveredBy(r, a)) return true;
  }
  return false;
}

bool OverlapsMarkedAreaMuch(const nsPDFData::CTextPage& page, const RectF& r) {
  for (const CPageArea* area : page.markedImageAreas) {
    if (RectsOverlapMuch(r, area->rect)) return true;
  }
  return false;
}

std::unique_ptr<DrawItem> NewItemFromSegment(const CapturedSegment& s) {
  auto item = std::make_unique<DrawItem>();
  item->points = {s.p0x, s.p0y, s.p1x, s.p1y, s.p2x, s.p2y, s.p3x, s.p3y};
  item->red = Channel(s.r);
  item->green = Channel(s.g);
  item->blue = Channel(s.b);
  item->alpha = s.isStroked ? 255 : 0;
  item->lineWidth = s.lineWidth;
  item->bounds = {s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0};
  item->isCurve = s.isCurve ? 1 : 0;
  item->isStroked = s.isStroked ? 1 : 0;
  item->dash = s.dash;
  return item;
}

// One captured subpath as a drawing group; null when nothing of it is kept.
std::unique_ptr<DrawGroup> MakeGroup(const nsPDFData::CTextPage& page, CapturedPath& record) {
  if (record.segments.empty()) return nullptr;
  auto group = std::make_unique<DrawGroup>();
  if (record.clipped) {
    group->clipped = 1;
    group->clipRect = {static_cast<float>(record.vx0), static_cast<float>(record.vy0),
                       static_cast<float>(record.vx1 - record.vx0),
                       static_cast<float>(record.vy1 - record.vy0)};
  }
  float widest = 0;
  for (const CapturedSegment& s : record.segments) {
    std::unique_ptr<DrawItem> item(NewItemFromSegment(s));
    widest = std::max(widest, item->lineWidth);
    if (!(item->bounds.width > 0) && !(item->bounds.height > 0)) continue;
    if (CoveredByMarkedArea(page, item->bounds)) continue;
    group->items.push_back(std::move(item));
  }
  if (group->items.empty()) return nullptr;

  bool filled = record.filled != 0;
  double red = Channel(record.r), green = Channel(record.g), blue = Channel(record.b);
  if (group->items.size() == 1 && !filled) {
    const DrawItem& only = *group->items.front();
    if (std::fabs(only.points.x0 - only.points.x1) <= kDotLength &&
        std::fabs(only.points.y0 - only.points.y1) <= kDotLength) {
      return nullptr;  // a dot
    }
    if (only.lineWidth > kBarLineWidth) {
      // A bar this thick is a filled rectangle.
      filled = true;
      red = only.red;
      green = only.green;
      blue = only.blue;
      widest = 1;
      OutlineThickLine(*group);
    }
  }
  const float c = widest / 2;
  group->bounds = {record.x0 - c, record.y0 - c, (record.x1 - record.x0) + c,
                   (record.y1 - record.y0) + c};
  group->filled = filled ? 1 : 0;
  group->red = red;
  group->green = green;
  group->blue = blue;
  group->alpha = filled ? 255 : 0;
  group->displayItemNo = record.displayItemNo;
  group->ordinal = record.ordinal;
  group->visible = record.visible ? 1 : 0;
  group->partlyPainted =
      record.throughHollowClip || record.seeThroughPaint || record.notBoxShaped ? 1 : 0;
  return group;
}

}  // namespace

std::vector<const DrawGroup*> TextHidingShapes(const nsPDFData::CTextPage& page) {
  std::vector<const DrawGroup*> shapes;
  for (const DrawGroup* group : page.drawGroups) {
    if (group->filled != 0 && group->visible != 0 && group->alpha != 0 && group->clipped == 0 &&
        group->partlyPainted == 0)
      shapes.push_back(group);
  }
  return shapes;
}

void OutlineThickLine(DrawGroup& group) {
  if (group.items.empty()) return;
  std::unique_ptr<DrawItem> old = std::move(group.items.front());
  group.items.clear();
  const DrawPoints& p = old->points;
  float x0 = std::min(p.x0, p.x1), x1 = std::max(p.x0, p.x1);
  float y0 = std::min(p.y0, p.y1), y1 = std::max(p.y0, p.y1);
  const float half = old->lineWidth / 2;
  if (x1 - x0 > y1 - y0) {
    y0 -= half;
    y1 += half;
  } else {
    x0 -= half;
    x1 += half;
  }
  struct Side {
    float sx, sy, ex, ey;
    RectF rect;
  };
  const Side sides[4] = {
      {x0, y0, x1, y0, {x0, y0, x1 - x0, 1}},  // top
      {x1, y0, x1, y1, {x1, y0, 1, y1 - y0}},  // right
      {x1, y1, x0, y1, {x0, y1, x1 - x0, 1}},  // bottom
      {x0, y1, x0, y0, {x0, y0, 1, y1 - y0}},  // left
  };
  for (const Side& side : sides) {
    auto item = std::make_unique<DrawItem>();
    item->points = {side.sx, side.sy, side.ex, side.ey, side.sx, side.sy, side.sx, side.sy};
    item->red = old->red;
    item->green = old->green;
    item->blue = old->blue;
    item->alpha = 0;
    item->lineWidth = 1;
    item->isCurve = 0;
    item->isStroked = 0;
    item->dash = old->dash;
    item->bounds = side.rect;
    group.items.push_back(std::move(item));
  }
}

bool AcceptDrawGroup(const nsPDFData::CTextPage& page, DrawGroup& group) {
  const RectF& b = group.bounds;
  if (b.width < kMinGroupSize && b.height < kMinGroupSize) return false;
  if (b.x < kBackgroundOffset && b.y < kBackgroundOffset && b.width > kBackgroundSize &&
      b.height > kBackgroundSize) {
    return false;
  }
  const float right = RightOf(page.rect);
  const float bottom = BottomOf(page.rect);
  if (b.x >= 0 && b.y >= 0 && RightOf(b) <= right && BottomOf(b) <= bottom) return true;

  const std::size_t n = group.items.size();
  if (n != 1 && n != 4 && n != 5) return true;
  for (const auto& item : group.items) {
    if (!item->isStroked) return true;
  }
  // Lines that run off the page end at its edges.
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (const auto& item : group.items) {
    DrawPoints& p = item->points;
    p.x0 = std::clamp(p.x0, 0.0f, std::max(0.0f, right));
    p.y0 = std::clamp(p.y0, 0.0f, std::max(0.0f, bottom));
    p.x1 = std::clamp(p.x1, 0.0f, std::max(0.0f, right));
    p.y1 = std::clamp(p.y1, 0.0f, std::max(0.0f, bottom));
    p.x2 = p.x3 = p.x0;
    p.y2 = p.y3 = p.y0;
    if (first) {
      minX = maxX = p.x0;
      minY = maxY = p.y0;
      first = false;
    }
    minX = std::min({minX, p.x0, p.x1});
    minY = std::min({minY, p.y0, p.y1});
    maxX = std::max({maxX, p.x0, p.x1});
    maxY = std::max({maxY, p.y0, p.y1});
  }
  group.bounds = {minX, minY, maxX - minX, maxY - minY};
  return true;
}

void BuildDrawGroups(fz_device* captureDevice, nsPDFData::CTextPage& page) {
  std::vector<CapturedPath> records = TakeCapturedPaths(captureDevice);
  for (CapturedPath& record : records) {
    std::unique_ptr<DrawGroup> group = MakeGroup(page, record);
    // The record's pieces go as soon as they are used, so that the page's groups and all the
    // pieces are never held at once.
    std::vector<CapturedSegment>().swap(record.segments);
    if (group != nullptr && AcceptDrawGroup(page, *group))
      page.drawGroups.push_back(page.arena.Adopt(std::move(group)));
  }
}

void CollectPageImages(fz_device* captureDevice, nsPDFData::CTextPage& page) {
  for (const CapturedPlacement& placement : TakeCapturedPlacements(captureDevice)) {
    auto item = std::make_unique<ImageItem>();
    item->rect = {static_cast<float>(placement.x0), static_cast<float>(placement.y0),
                  static_cast<float>(placement.x1 - placement.x0),
                  static_cast<float>(placement.y1 - placement.y0)};
    item->pixelWidth = placement.deviceWidth;
    item->pixelHeight = placement.deviceHeight;
    item->displayItemNo = placement.displayItemNo;
    item->ordinal = placement.ordinal;
    item->insideClip = placement.insideClip;
    item->seeThrough = placement.seeThroughPaint != 0 ? 1 : 0;
    if (!OverlapsMarkedAreaMuch(page, item->rect))
      page.images.push_back(page.arena.Adopt(std::move(item)));
  }
}
