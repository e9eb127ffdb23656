#pragma once
// Captured pieces of drawn paths (also the rule lines of table areas) and the groups they form.
#include <cstdint>
#include <list>
#include <vector>

#include "model/geometry.h"
#include "model/link_item.h"
#include "foundation/wstring.h"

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
  std::uint8_t whollyUsed = 0;
  int dash = kDashSolid;
  int mark = 0;  // displayItemNo of the group the piece came from, once it is a rule
  RectF ruleRect;
  std::vector<DrawItem*> absorbed;  // collinear pieces merged into this rule; not owned
  std::uint8_t isAbsorbed = 0;
  std::uint8_t isHorizontal = 0;
  std::list<FloatInterval> usedIntervals;  // ascending; not copied
};

void InitDrawItem(DrawItem& item);
// Copies everything but `usedIntervals`, which the target starts without.
void CopyDrawItem(DrawItem& target, const DrawItem& source);
void FreeDrawItem(DrawItem& item);
void DeleteDrawItem(DrawItem* item);
// Frees the `absorbed` vector of the rule part.
void ClearRectLists(DrawItem& item);

// The pieces of one painted path. Owns its items.
struct DrawGroup {
  DrawGroup() = default;
  ~DrawGroup();
  DrawGroup(const DrawGroup&) = delete;
  DrawGroup& operator=(const DrawGroup&) = delete;

  std::vector<DrawItem*> items;
  double red = 0;  // 0..255
  double green = 0;
  double blue = 0;
  double alpha = 1.0;  // capture sets 255 for a filled group, 0 otherwise
  std::uint8_t filled = 1;
  std::uint8_t clipped = 0;
  std::uint8_t usedForDecoration = 0;
  std::uint8_t visible = 1;
  RectF bounds;
  RectF clipRect;  // meaningful when `clipped` is 1
  int displayItemNo = 0;
  int ordinal = 0;
  int linkKind = kNoLink;
  WString linkText;

  // The writers' name for the paint order.
  int itemNumber() const { return displayItemNo; }
};

// Deletes the items, then sets every field to its default.
void InitDrawGroup(DrawGroup& group);
// Deletes the items and frees the vector and the link text.
void FreeDrawGroup(DrawGroup& group);
