#pragma once
// The rendered pages of one preview, kept up to a number of bytes: a page picture at a high zoom
// is large (a letter page at 640 dpi is about 150 MB), so the least recently used pages go first
// once the budget is reached. Pictures are shared: a page still being drawn survives its eviction.
#include <cstddef>
#include <list>
#include <map>
#include <memory>

#include "foundation/bitmap_ops.h"

using PagePicture = std::shared_ptr<const Rgb32Image>;

class PageCache {
 public:
  explicit PageCache(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}

  // The picture of page `page`, now the most recently used; null when it is not kept.
  PagePicture Find(int page);
  // Keeps `picture` for `page` (replacing an older one) and drops the least recently used pages
  // until the rest fits the budget. The newest picture is always kept, even alone over budget.
  void Insert(int page, PagePicture picture);
  void Clear();
  bool Contains(int page) const { return entries_.count(page) != 0; }
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const { return entries_.size(); }

  static std::size_t BytesOf(const Rgb32Image& picture);

 private:
  struct Entry {
    PagePicture picture;
    std::list<int>::iterator use;  // its place in useOrder_
  };
  void Drop(int page);

  std::size_t budgetBytes_;
  std::size_t bytes_ = 0;
  std::map<int, Entry> entries_;
  std::list<int> useOrder_;  // most recently used first
};
