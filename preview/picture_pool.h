#pragma once
// Spare pixel buffers for the page stack's pictures (whole pages and tiles of large ones). A
// picture the cache lets go of (a zoom step, a page scrolled away, pictures forgotten) hands its
// buffer back here, and the next picture rendered takes it instead of new memory: fresh memory is
// faulted in page by page on first touch, which costs more than painting the page, so a page newly
// shown would otherwise pay for its memory again each time. At most a bounded number of bytes is
// kept spare. Main thread only, as the page stack that owns it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/bitmap_ops.h"
#include "preview/page_cache.h"

// Spare bytes kept per preview: the tiles around a large view at a high zoom (about 64 of 512 x
// 512 pixels: a 4K screen and a tile each way), a whole letter page at 300 dpi, or a few whole
// pages at ordinary zooms.
constexpr std::size_t kSparePictureBytes = std::size_t{64} << 20;

class PicturePool : public std::enable_shared_from_this<PicturePool> {
 public:
  // Use through std::make_shared: the pictures it gives out hold it weakly.
  explicit PicturePool(std::size_t spareBytes = kSparePictureBytes) : spareBytes_(spareBytes) {}

  // A w x h picture of `fill`, on the smallest spare buffer that holds it, else on new memory;
  // empty as Rgb32Image(w, h, fill) is for a size it refuses.
  std::unique_ptr<Rgb32Image> Take(int w, int h, std::uint32_t fill);
  // The same with pixels left as they are on a spare buffer: for a caller that writes every one.
  std::unique_ptr<Rgb32Image> TakeUnfilled(int w, int h);
  // Shares a picture; when its last holder lets it go its buffer comes back here (or is freed
  // once the spares are full, or when the pool is gone).
  PagePicture Share(std::unique_ptr<Rgb32Image> picture);
  // Frees every spare buffer.
  void Release();

  std::size_t SpareBytes() const { return heldBytes_; }
  std::size_t SpareCount() const { return spares_.size(); }

 private:
  // The smallest spare that holds w x h pixels, sized to them and every pixel set to `fill`, or
  // with the pixels it holds left as they are (any part it grows by zeroed) when `fill` is
  // null; null when none holds them.
  std::unique_ptr<Rgb32Image> TakeSpare(int w, int h, const std::uint32_t* fill);
  void GiveBack(std::unique_ptr<Rgb32Image> picture);
  static std::size_t CapacityBytes(const Rgb32Image& picture);

  std::size_t spareBytes_;
  std::size_t heldBytes_ = 0;
  std::vector<std::unique_ptr<Rgb32Image>> spares_;
};
