#pragma once
// One link of a page.
#include <cstdint>

#include "engine/model/geometry.h"
#include "foundation/wstring.h"

struct LinkItem {
  RectF rect;
  float destY = 0;  // page link: the smaller y of the destination rectangle
  int kind = 0;     // 1 web address, 2 mail address, 3 page of this document
  int targetPage = 0;  // 1-based, kind 3
  WString text;     // the address, or the target page in decimal
  int anchor = 0;   // 0 until the first word under the link takes an anchor number
  std::uint8_t consumed = 0;
};
