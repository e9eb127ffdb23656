/*
 * Resets, copies and frees path pieces and the groups that hold them. Copied pieces share the
 * pointers in `absorbed`, so freeing a piece empties that list and leaves the pieces it names
 * alone. The group's destructor and its reset both go through FreeDrawGroup.
 */
#include "model/draw_items.h"

void InitDrawItem(DrawItem& item) { item = DrawItem{}; }

void CopyDrawItem(DrawItem& target, const DrawItem& source) {
  // Copying an item onto itself would otherwise lose its used intervals at the end.
  if (&target == &source) return;
  target.points = source.points;
  target.red = source.red;
  target.green = source.green;
  target.blue = source.blue;
  target.alpha = source.alpha;
  target.lineWidth = source.lineWidth;
  target.bounds = source.bounds;
  target.isCurve = source.isCurve;
  target.isStroked = source.isStroked;
  target.whollyUsed = source.whollyUsed;
  target.dash = source.dash;
  target.mark = source.mark;
  target.ruleRect = source.ruleRect;
  target.absorbed = source.absorbed;
  target.isAbsorbed = source.isAbsorbed;
  target.isHorizontal = source.isHorizontal;
  // The copy starts with no stretches used, though `whollyUsed` is carried over.
  target.usedIntervals.clear();
}

void FreeDrawItem(DrawItem& item) {
  ClearRectLists(item);
  item.usedIntervals.clear();
}

void DeleteDrawItem(DrawItem* item) { delete item; }

// Swapping with an empty vector also gives up the capacity, which clear() would keep.
void ClearRectLists(DrawItem& item) { std::vector<DrawItem*>().swap(item.absorbed); }

DrawGroup::~DrawGroup() { FreeDrawGroup(*this); }

void FreeDrawGroup(DrawGroup& group) {
  std::vector<DrawItem*> doomed;
  doomed.swap(group.items);
  for (DrawItem* item : doomed) delete item;
  WString().swap(group.linkText);
}

void InitDrawGroup(DrawGroup& group) {
  // Takes care of the items and link text, which the assignments below leave out.
  FreeDrawGroup(group);
  const DrawGroup defaults;
  group.red = defaults.red;
  group.green = defaults.green;
  group.blue = defaults.blue;
  group.alpha = defaults.alpha;
  group.filled = defaults.filled;
  group.clipped = defaults.clipped;
  group.usedForDecoration = defaults.usedForDecoration;
  group.visible = defaults.visible;
  group.bounds = defaults.bounds;
  group.clipRect = defaults.clipRect;
  group.displayItemNo = defaults.displayItemNo;
  group.ordinal = defaults.ordinal;
  group.linkKind = defaults.linkKind;
}
