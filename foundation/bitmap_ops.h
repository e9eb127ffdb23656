#pragma once
// Pixel work behind the preview's bitmap helpers, on plain 32-bit RGB buffers (0xffRRGGBB per
// pixel, rows top to bottom, as a QImage in Format_RGB32 holds them). No Qt here.
#include <cstdint>
#include <vector>

struct Rgb32ConstView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from one row to the next
};

struct Rgb32View {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

struct Rgb32Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height, no padding

  Rgb32Image() = default;
  // Stays empty for a size that isn't positive or is beyond 2^28 pixels.
  Rgb32Image(int w, int h, std::uint32_t fill);
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // The same as assigning Rgb32Image(w, h, fill), but the storage is kept when it is large
  // enough: a buffer used again is not faulted in again.
  void Reset(int w, int h, std::uint32_t fill);
  std::uint32_t At(int x, int y) const;
  Rgb32ConstView View() const { return {pixels.data(), width, height, width}; }
  Rgb32View View() { return {pixels.data(), width, height, width}; }
};

constexpr std::uint32_t kRgb32White = 0xFFFFFFFFu;

// Sets every pixel of `view` to `fill`.
void FillRgb32(Rgb32View view, std::uint32_t fill);

// Copies w x h pixels from (sx, sy) of `source` to (x, y) of `dest`. Only pixels that lie
// inside both buffers are touched; the rest of the rectangle is left as it was.
void BlitRgb32(Rgb32ConstView source, int sx, int sy, Rgb32View dest, int x, int y, int w, int h);

// The size of the picture turned by `degrees`: the bounding box of the turned corners, each
// corner truncated to whole pixels.
struct RotatedSize {
  int width = 0;
  int height = 0;
  int minX = 0;  // where the source origin's frame starts inside the new picture (negated)
  int minY = 0;
};
RotatedSize RotatedBounds(int width, int height, float degrees);

// A copy of `source` turned counter-clockwise on the screen by `degrees`, on white, sized by
// RotatedBounds. 90 degrees puts the source's top-right pixel at the origin. An empty image
// for an empty source or when the result would be unreasonably large; a non-finite angle
// counts as 0.
Rgb32Image RotateRgb32(Rgb32ConstView source, float degrees);
