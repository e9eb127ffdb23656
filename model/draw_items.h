#pragma once
// The page's drawn paths as the capture records them: each painted path is a group of straight or
// curved pieces with one colour. The table passes turn horizontal and vertical pieces into the
// rule lines of table areas, and mark the stretches of them a table has used up.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "foundation/wstring.h"
#include "model/geometry.h"
#include "model/link_item.h"

// The dash pattern of a stroked piece, sorted into the few kinds the writers can draw.
enum DashClass : int {
  kDashSolid = 0,
  kDashDash = 1,
  kDashDot = 2,
  kDashDashDot = 3,
  kDashDashDotDot = 4,
};

// Start point, end point, first and second control point; a straight piece uses the first two.
struct DrawPoints {
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;
  float x2 = 0;
  float y2 = 0;
  float x3 = 0;
  float y3 = 0;
};

// A stretch of a rule that a kept table uses.
struct FloatInterval {
  float from = 0;
  float to = 0;
};

// One piece of a path, and once the table passes see it as a rule line, that rule. A plain value:
// copies share the `absorbed` pieces, which belong to the page's groups.
struct DrawItem {
  DrawPoints points;
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1.0;  // capture sets 255 for a stroked piece, 0 otherwise
  float lineWidth = 0;
  RectF bounds;
  std::uint8_t isCurve = 0;
  std::uint8_t isStroked = 1;
  std::uint8_t whollyUsed = 0;  // a kept table uses the whole rule: it is not drawn again
  DashClass dash = kDashSolid;
  int mark = 0;    // displayItemNo of the group the piece came from, once it is a rule
  RectF ruleRect;  // the rule as a thin rectangle, its line width included
  std::vector<DrawItem*> absorbed;  // collinear pieces merged into this rule; not owned
  std::uint8_t isAbsorbed = 0;
  std::uint8_t isHorizontal = 0;
  std::list<FloatInterval> usedIntervals;  // ascending
};

// The pieces of one painted path, with the paint that filled or stroked it. Owns its items.
struct DrawGroup {
  std::vector<std::unique_ptr<DrawItem>> items;
  double red = 0;  // 0..255
  double green = 0;
  double blue = 0;
  double alpha = 1.0;  // capture sets 255 for a filled group, 0 otherwise
  std::uint8_t filled = 1;
  std::uint8_t clipped = 0;
  // Written another way: as the underline, strike or highlight of words, or as a cell's fill.
  std::uint8_t usedForDecoration = 0;
  std::uint8_t visible = 1;
  // 1 when what lies under the box may still show: a clip with holes (a ring, an outline) let
  // only part of the box be painted, the shape is not its box, or the paint is not opaque or is
  // blended. The group hides nothing that lies under its box.
  std::uint8_t partlyPainted = 0;
  RectF bounds;
  RectF clipRect;  // meaningful when `clipped` is 1
  int displayItemNo = 0;
  int ordinal = 0;
  LinkKind linkKind = kNoLink;
  WString linkText;

  // The writers' name for the paint order.
  int itemNumber() const { return displayItemNo; }
};
