/*
 * Resets a float to an empty, unrotated item with zero rectangle.
 */
#include "model/float_item.h"

CFloatItem::~CFloatItem() { delete object; }

void InitFloatItem(CFloatItem& item) {
  delete item.object;
  item.object = nullptr;
  item.rect = RectF{};
  item.overText = 0;
  item.rotation = 0;
}
