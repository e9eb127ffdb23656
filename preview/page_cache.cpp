// The cache counts bytes per picture, not per key: a picture painted for several tiles is held
// as long as one of its tiles is, so its bytes are counted from its first key to its last, and
// eviction takes all its keys at once, which frees it.
#include "preview/page_cache.h"

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

bool PictureKey::operator<(const PictureKey& other) const {
  return std::tie(page, row, column) < std::tie(other.page, other.row, other.column);
}

Rgb32ConstView PicturePart::Pixels(int w, int h) const {
  return {picture->pixels.data() + static_cast<std::size_t>(top) * picture->width + left, w, h,
          picture->width};
}

std::size_t PageCache::BytesOf(const Rgb32Image& picture) {
  return picture.pixels.capacity() * sizeof(std::uint32_t);
}

PicturePart PageCache::FindPart(const PictureKey& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return {};
  useOrder_.splice(useOrder_.begin(), useOrder_, found->second.use);
  return found->second.part;
}

void PageCache::Insert(const PictureKey& key, PicturePart part) {
  if (!part) return;
  Drop(key);
  const Rgb32Image* picture = part.picture.get();
  if (keysOf_[picture]++ == 0) bytes_ += BytesOf(*picture);
  useOrder_.push_front(key);
  entries_[key] = Entry{std::move(part), useOrder_.begin()};
  while (bytes_ > budgetBytes_ && entries_.at(useOrder_.back()).part.picture.get() != picture)
    DropWithSharers(useOrder_.back());
}

void PageCache::Clear() {
  entries_.clear();
  useOrder_.clear();
  keysOf_.clear();
  bytes_ = 0;
}

void PageCache::Drop(const PictureKey& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  const auto sharers = keysOf_.find(found->second.part.picture.get());
  if (--sharers->second == 0) {
    bytes_ -= BytesOf(*sharers->first);
    keysOf_.erase(sharers);
  }
  useOrder_.erase(found->second.use);
  entries_.erase(found);
}

void PageCache::DropWithSharers(const PictureKey& key) {
  const Rgb32Image* picture = entries_.at(key).part.picture.get();
  std::vector<PictureKey> sharing;
  for (const auto& [other, entry] : entries_)
    if (entry.part.picture.get() == picture) sharing.push_back(other);
  for (const PictureKey& other : sharing) Drop(other);
}
