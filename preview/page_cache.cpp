#include "preview/page_cache.h"

#include <cstdint>
#include <utility>

std::size_t PageCache::BytesOf(const Rgb32Image& picture) {
  return picture.pixels.size() * sizeof(std::uint32_t);
}

PagePicture PageCache::Find(int page) {
  const auto found = entries_.find(page);
  if (found == entries_.end()) return nullptr;
  useOrder_.splice(useOrder_.begin(), useOrder_, found->second.use);
  return found->second.picture;
}

void PageCache::Insert(int page, PagePicture picture) {
  if (!picture) return;
  Drop(page);
  bytes_ += BytesOf(*picture);
  useOrder_.push_front(page);
  entries_[page] = Entry{std::move(picture), useOrder_.begin()};
  while (bytes_ > budgetBytes_ && useOrder_.size() > 1) Drop(useOrder_.back());
}

void PageCache::Clear() {
  entries_.clear();
  useOrder_.clear();
  bytes_ = 0;
}

void PageCache::Drop(int page) {
  const auto found = entries_.find(page);
  if (found == entries_.end()) return;
  bytes_ -= BytesOf(*found->second.picture);
  useOrder_.erase(found->second.use);
  entries_.erase(found);
}
