#pragma once
// One link of a page.
#include <cstdint>

#include "model/geometry.h"
#include "foundation/wstring.h"

// Link kinds of links, words, pictures and drawing groups.
enum LinkKind : int {
  kNoLink = -1,
  kLinkWeb = 1,
  kLinkMail = 2,
  kLinkPage = 3,
};

struct LinkItem {
  RectF rect;
  float destY = 0;  // page link: the smaller y of the destination rectangle
  int kind = 0;     // a LinkKind
  int targetPage = 0;  // 1-based, kind 3
  WString text;     // the address, or the target page in decimal
  int anchor = 0;   // 0 until the first word under the link takes an anchor number
  std::uint8_t consumed = 0;
};
