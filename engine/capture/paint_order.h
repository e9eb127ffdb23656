#pragma once
// Paint order of drawing groups and pictures: the replay ordinal of the capture pass, so both
// follow the order in which the capture replay drew them.
#include "model/draw_items.h"
#include "model/image_item.h"

inline bool DrawGroupLessByOrdinal(const DrawGroup* a, const DrawGroup* b) {
  return a->ordinal < b->ordinal;
}
inline bool ImageLessByOrdinal(const ImageItem* a, const ImageItem* b) {
  return a->ordinal < b->ordinal;
}
