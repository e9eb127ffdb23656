#pragma once
// The rendered pages of one preview, kept up to a number of bytes: a page picture at a high zoom
// is large (a letter page at 640 dpi is about 150 MB), so the least recently used pictures go
// first once the budget is reached. A picture is a whole page or one tile of a page that is shown
// in tiles. Tiles painted together share one picture, each kept as its place in it, so that no
// tile is copied out; such a picture is counted once and its tiles leave together. Pictures are
// shared: one still being drawn survives its eviction.
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <utility>

#include "foundation/bitmap_ops.h"

using PagePicture = std::shared_ptr<const Rgb32Image>;

// Which picture: page `page` whole (column and row -1), or the tile at column and row of it.
struct PictureKey {
  int page = 0;
  int column = -1;
  int row = -1;
  bool operator<(const PictureKey& other) const;
};

// A kept picture's pixels: `picture` from (left, top) on, to its right and bottom edges or to
// where the user's own rectangle ends (a tile's pixels inside the picture painted for several
// tiles; a whole page from its corner).
struct PicturePart {
  PagePicture picture;
  int left = 0;
  int top = 0;
  explicit operator bool() const { return picture != nullptr; }
  // The w x h pixels from the part's corner; the caller keeps them within the picture.
  Rgb32ConstView Pixels(int w, int h) const;
};

class PageCache {
 public:
  explicit PageCache(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}

  // The picture under `key`, now the most recently used; null when it is not kept.
  PagePicture Find(const PictureKey& key) { return FindPart(key).picture; }
  // The same with the place of the key's pixels in it.
  PicturePart FindPart(const PictureKey& key);
  // Keeps `part` under `key` (replacing an older one) and drops the least recently used
  // pictures, each with every key that shares it, until the rest fits the budget. The newest
  // picture is always kept, even alone over budget.
  void Insert(const PictureKey& key, PicturePart part);
  void Insert(const PictureKey& key, PagePicture picture) {
    Insert(key, PicturePart{std::move(picture)});
  }
  bool Contains(const PictureKey& key) const { return entries_.count(key) != 0; }
  // The same for the whole picture of page `page`.
  PagePicture Find(int page) { return Find(PictureKey{page}); }
  void Insert(int page, PagePicture picture) { Insert(PictureKey{page}, std::move(picture)); }
  bool Contains(int page) const { return Contains(PictureKey{page}); }
  void Clear();
  // Bytes of the distinct pictures kept (a picture shared by tiles counts once).
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const { return entries_.size(); }

  // The memory a picture holds (its storage, which may exceed its pixels when reused).
  static std::size_t BytesOf(const Rgb32Image& picture);

 private:
  struct Entry {
    PicturePart part;
    std::list<PictureKey>::iterator use;  // its place in useOrder_
  };
  void Drop(const PictureKey& key);
  // Drops `key` and every other key that shares its picture.
  void DropWithSharers(const PictureKey& key);

  std::size_t budgetBytes_;
  std::size_t bytes_ = 0;
  std::map<PictureKey, Entry> entries_;
  std::list<PictureKey> useOrder_;           // most recently used first
  std::map<const Rgb32Image*, int> keysOf_;  // how many keys share each picture kept
};
