#include "preview/page_cache.h"

#include <cstdint>
#include <tuple>
#include <utility>

bool PictureKey::operator<(const PictureKey& other) const {
  return std::tie(page, row, column) < std::tie(other.page, other.row, other.column);
}

std::size_t PageCache::BytesOf(const Rgb32Image& picture) {
  return picture.pixels.size() * sizeof(std::uint32_t);
}

PagePicture PageCache::Find(const PictureKey& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  useOrder_.splice(useOrder_.begin(), useOrder_, found->second.use);
  return found->second.picture;
}

void PageCache::Insert(const PictureKey& key, PagePicture picture) {
  if (!picture) return;
  Drop(key);
  bytes_ += BytesOf(*picture);
  useOrder_.push_front(key);
  entries_[key] = Entry{std::move(picture), useOrder_.begin()};
  while (bytes_ > budgetBytes_ && useOrder_.size() > 1) Drop(useOrder_.back());
}

void PageCache::Clear() {
  entries_.clear();
  useOrder_.clear();
  bytes_ = 0;
}

void PageCache::Drop(const PictureKey& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  bytes_ -= BytesOf(*found->second.picture);
  useOrder_.erase(found->second.use);
  entries_.erase(found);
}
