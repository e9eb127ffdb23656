#pragma once
// One link of a page: where on the page it is and where it leads. The engine hands the link to the
// words and pictures under it, and page links to the words at their destination as anchors.
#include <cstdint>

#include "foundation/wstring.h"
#include "model/geometry.h"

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
  LinkKind kind = kNoLink;
  int targetPage = 0;         // 1-based, for a page link
  WString text;               // the address, or the target page in decimal
  int anchor = 0;             // 0 until the first word under the link takes an anchor number
  std::uint8_t consumed = 0;  // already given to the words or pictures under it
};
