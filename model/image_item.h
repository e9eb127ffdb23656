#pragma once
// A picture placed on a page: its pixels or file bytes, where it sits, and the link over it. The
// engine fills the buffer, the table passes may cut pictures out of table areas, and the writers
// store the bytes as a file of the output.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/wstring.h"
#include "model/geometry.h"
#include "model/link_item.h"

struct ImageItem {
  float pixelWidth = 0;
  float pixelHeight = 0;
  int dataSize = 0;  // bytes in `data`
  // RGB pixels while the picture is cropped, then the JPEG file bytes.
  std::unique_ptr<std::uint8_t[]> data;
  RectF rect;
  int displayItemNo = 0;
  LinkKind linkKind = kNoLink;
  WString linkText;
  int ordinal = 0;
  int insideClip = 0;
  // 1 when painted not opaque or blended: what lies under its box still shows.
  std::uint8_t seeThrough = 0;
  int fileNo = 0;  // picture number used in file names
  // The words the picture shows when it stands for text (a table kept as a picture), for
  // readers that cannot see it; empty for an ordinary picture.
  WString altText;

  // The writers' name for the paint order.
  int itemNumber() const { return displayItemNo; }
};

// Replaces the buffer with a copy of `size` bytes.
void AssignImageData(ImageItem& item, const std::uint8_t* bytes, std::size_t size);
// Replaces the buffer with `bytes`, which hold `size` bytes.
void AdoptImageData(ImageItem& item, std::unique_ptr<std::uint8_t[]> bytes, int size);
