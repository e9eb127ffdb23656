// The picture pool: buffers come back through the deleter of the shared pictures it gives out,
// and a request takes the smallest spare whose storage holds it, so that an edge tile does not
// use up a full one (the spares are a few dozen at most, so the search is short).
#include "preview/picture_pool.h"

#include <utility>

std::size_t PicturePool::CapacityBytes(const Rgb32Image& picture) {
  return picture.pixels.capacity() * sizeof(std::uint32_t);
}

std::unique_ptr<Rgb32Image> PicturePool::TakeSpare(int w, int h, const std::uint32_t* fill) {
  if (w <= 0 || h <= 0) return nullptr;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  auto fits = spares_.end();
  for (auto spare = spares_.begin(); spare != spares_.end(); ++spare) {
    const std::size_t capacity = (*spare)->pixels.capacity();
    if (capacity >= count && (fits == spares_.end() || capacity < (*fits)->pixels.capacity()))
      fits = spare;
  }
  if (fits == spares_.end()) return nullptr;
  std::unique_ptr<Rgb32Image> picture = std::move(*fits);
  spares_.erase(fits);
  heldBytes_ -= CapacityBytes(*picture);
  // Within the capacity: no new memory. A fill writes every pixel as a new picture's fill does
  // (white as one byte fill, not pixel by pixel); otherwise the pixels kept are not written.
  picture->pixels.resize(count);
  picture->width = w;
  picture->height = h;
  if (fill) FillRgb32(picture->View(), *fill);
  return picture;
}

std::unique_ptr<Rgb32Image> PicturePool::Take(int w, int h, std::uint32_t fill) {
  std::unique_ptr<Rgb32Image> picture = TakeSpare(w, h, &fill);
  if (!picture) return std::make_unique<Rgb32Image>(w, h, fill);
  return picture;
}

std::unique_ptr<Rgb32Image> PicturePool::TakeUnfilled(int w, int h) {
  std::unique_ptr<Rgb32Image> picture = TakeSpare(w, h, nullptr);
  if (!picture) return std::make_unique<Rgb32Image>(w, h, kRgb32White);
  return picture;
}

PagePicture PicturePool::Share(std::unique_ptr<Rgb32Image> picture) {
  std::weak_ptr<PicturePool> pool = weak_from_this();
  // The picture was made mutable, so the deleter may take it back as such.
  return PagePicture(picture.release(), [pool](const Rgb32Image* shared) {
    std::unique_ptr<Rgb32Image> back(const_cast<Rgb32Image*>(shared));
    if (const std::shared_ptr<PicturePool> alive = pool.lock()) alive->GiveBack(std::move(back));
  });
}

void PicturePool::GiveBack(std::unique_ptr<Rgb32Image> picture) {
  const std::size_t bytes = CapacityBytes(*picture);
  if (bytes == 0 || heldBytes_ + bytes > spareBytes_) return;  // freed with `picture`
  heldBytes_ += bytes;
  spares_.push_back(std::move(picture));
}

void PicturePool::Release() {
  spares_.clear();
  heldBytes_ = 0;
}
