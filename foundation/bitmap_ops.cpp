#include "foundation/bitmap_ops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "foundation/angles.h"

namespace {

// Largest picture the rotation makes: 2^28 pixels (1 GiB). A thin source turned by 45 degrees
// would otherwise ask for far more memory than it holds itself.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

int TruncToInt(float v) {
  if (!(v > -2147483648.0f)) return std::numeric_limits<int>::min();  // also NaN
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

struct Angle {
  float c;
  float s;
};

Angle CosSin(float degrees) {
  if (!std::isfinite(degrees)) degrees = 0.0f;
  const double radians = degrees / 180.0 * kPi;
  return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

RotatedSize BoundsFor(int width, int height, Angle a) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const int xs[4] = {0, TruncToInt(h * a.s), TruncToInt(w * a.c + h * a.s), TruncToInt(w * a.c)};
  const int ys[4] = {0, TruncToInt(h * a.c), TruncToInt(h * a.c - w * a.s), TruncToInt(-w * a.s)};
  const auto [minX, maxX] = std::minmax_element(xs, xs + 4);
  const auto [minY, maxY] = std::minmax_element(ys, ys + 4);
  RotatedSize size;
  const std::int64_t dx = std::int64_t{*maxX} - *minX;
  const std::int64_t dy = std::int64_t{*maxY} - *minY;
  if (dx > std::numeric_limits<int>::max() || dy > std::numeric_limits<int>::max()) return size;
  size.width = static_cast<int>(dx);
  size.height = static_cast<int>(dy);
  size.minX = *minX;
  size.minY = *minY;
  return size;
}

}  // namespace

Rgb32Image::Rgb32Image(int w, int h, std::uint32_t fill) { Reset(w, h, fill); }

void Rgb32Image::Reset(int w, int h, std::uint32_t fill) {
  if (w <= 0 || h <= 0 || std::int64_t{w} * h > kMaxPixels) {
    width = 0;
    height = 0;
    pixels = std::vector<std::uint32_t>();
    return;
  }
  width = w;
  height = h;
  pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  FillRgb32(View(), fill);
}

void FillRgb32(Rgb32View view, std::uint32_t fill) {
  if (!view.pixels || view.width <= 0 || view.height <= 0) return;
  const std::size_t rowBytes = static_cast<std::size_t>(view.width) * sizeof(std::uint32_t);
  // White, black and the like are one byte repeated: byte fills, in one go when the rows are
  // contiguous.
  if (fill == (fill & 0xFFu) * 0x01010101u) {
    const int value = static_cast<int>(fill & 0xFFu);
    if (view.stride == view.width) {
      std::memset(view.pixels, value, rowBytes * static_cast<std::size_t>(view.height));
      return;
    }
    for (int row = 0; row < view.height; ++row)
      std::memset(view.pixels + static_cast<std::ptrdiff_t>(row) * view.stride, value, rowBytes);
    return;
  }
  // The first row pixel by pixel, the others copied from it: a row copy is far faster than
  // storing pixels one by one.
  std::fill_n(view.pixels, view.width, fill);
  for (int row = 1; row < view.height; ++row)
    std::memcpy(view.pixels + static_cast<std::ptrdiff_t>(row) * view.stride, view.pixels,
                rowBytes);
}

std::uint32_t Rgb32Image::At(int x, int y) const {
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
}

void BlitRgb32(Rgb32ConstView source, int sx, int sy, Rgb32View dest, int x, int y, int w, int h) {
  if (!source.pixels || !dest.pixels || w <= 0 || h <= 0) return;
  // Clip in 64 bits: the rectangle may reach outside either buffer on any side.
  std::int64_t left = 0, top = 0, right = w, bottom = h;  // offsets inside the rectangle
  left = std::max({left, -std::int64_t{sx}, -std::int64_t{x}});
  top = std::max({top, -std::int64_t{sy}, -std::int64_t{y}});
  right = std::min({right, std::int64_t{source.width} - sx, std::int64_t{dest.width} - x});
  bottom = std::min({bottom, std::int64_t{source.height} - sy, std::int64_t{dest.height} - y});
  if (left >= right || top >= bottom) return;
  const std::size_t count = static_cast<std::size_t>(right - left);
  // Whole rows of buffers that hold nothing between their rows: one copy, which for a page-sized
  // picture writes past the caches instead of reading every row of the target in first.
  if (std::int64_t(count) == source.stride && source.stride == dest.stride) {
    std::memmove(dest.pixels + (y + top) * dest.stride + (x + left),
                 source.pixels + (sy + top) * source.stride + (sx + left),
                 count * static_cast<std::size_t>(bottom - top) * sizeof(std::uint32_t));
    return;
  }
  for (std::int64_t row = top; row < bottom; ++row) {
    const std::uint32_t* from = source.pixels + (sy + row) * source.stride + (sx + left);
    std::uint32_t* to = dest.pixels + (y + row) * dest.stride + (x + left);
    std::memmove(to, from, count * sizeof(std::uint32_t));
  }
}

RotatedSize RotatedBounds(int width, int height, float degrees) {
  if (width <= 0 || height <= 0) return {};
  return BoundsFor(width, height, CosSin(degrees));
}

Rgb32Image RotateRgb32(Rgb32ConstView source, float degrees) {
  if (!source.pixels || source.width <= 0 || source.height <= 0) return {};
  const Angle a = CosSin(degrees);
  const RotatedSize size = BoundsFor(source.width, source.height, a);
  Rgb32Image out(size.width, size.height, kRgb32White);
  if (out.IsEmpty()) return out;
  // A source point (x, y) lands at (x c + y s - minX, -x s + y c - minY). Each new pixel takes
  // the source pixel under its centre, mapped back by the inverse turn.
  for (int row = 0; row < out.height; ++row) {
    const double q = row + 0.5 + size.minY;
    for (int col = 0; col < out.width; ++col) {
      const double p = col + 0.5 + size.minX;
      const double fx = std::floor(a.c * p - a.s * q);
      const double fy = std::floor(a.s * p + a.c * q);
      if (fx < 0 || fy < 0 || fx >= source.width || fy >= source.height) continue;
      const std::int64_t sx = static_cast<std::int64_t>(fx);
      const std::int64_t sy = static_cast<std::int64_t>(fy);
      out.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width) +
                 static_cast<std::size_t>(col)] = source.pixels[sy * source.stride + sx];
    }
  }
  return out;
}
