/*
 * Replaces a picture's bytes by copying or taking ownership; copies end in the adopting path,
 * which sets buffer and size together.
 */
#include "model/image_item.h"

#include <climits>
#include <cstring>
#include <stdexcept>

void AssignImageData(ImageItem& item, const std::uint8_t* bytes, std::size_t size) {
  // Thrown before the item changes, so its old bytes stay.
  if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("picture data too large");
  std::unique_ptr<std::uint8_t[]> copy;
  if (size > 0) {
    copy = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    std::memcpy(copy.get(), bytes, size);
  }
  AdoptImageData(item, std::move(copy), static_cast<int>(size));
}

void AdoptImageData(ImageItem& item, std::unique_ptr<std::uint8_t[]> bytes, int size) {
  // Null or empty input leaves null data with size 0.
  if (size <= 0 || bytes == nullptr) {
    bytes.reset();
    size = 0;
  }
  item.data = std::move(bytes);
  item.dataSize = size;
}
