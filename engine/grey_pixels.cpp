// The grey test of a raster, run over every pixel of a picture before it is encoded, so it is
// made to cost a small part of the encoding: the samples are read sixteen bytes at a time and
// each row is looked at whole, without a branch a pixel (a coloured picture mostly shows itself
// in its first rows). Sixteen bytes XORed with the sixteen that start one byte later hold the
// difference between each sample and the next; the samples of one pixel must not differ, while
// the step from one pixel to the next is masked off.
#include "engine/grey_pixels.h"

#include <cstring>

namespace {

// Sixteen bytes handled as one (the compiler's vector extension, taken by GCC and Clang alike): a
// row is compared with itself one byte on, sixteen bytes a step.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

Bytes16 Load(const std::uint8_t* bytes) {
  Bytes16 v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// Keeps the bytes at the positions `start`, `start` + 1, ... of a run of pixels of `components`
// samples whose position in their pixel is red or green: those that must equal the byte after.
Bytes16 SameAsNextMask(int start, int components) {
  Bytes16 mask{};
  for (int i = 0; i < 16; ++i) mask[i] = (start + i) % components < 2 ? 0xFF : 0;
  return mask;
}

// RGB: sixteen pixels are 48 bytes, three vectors. RGB and a spare byte: four pixels a vector.
const Bytes16 kRgbMasks[3] = {SameAsNextMask(0, 3), SameAsNextMask(16, 3), SameAsNextMask(32, 3)};
const Bytes16 kRgbxMask = SameAsNextMask(0, 4);

// Bytes of the row that differ from the next where they must not, for the first pixels of the
// row, taken a whole step at a time; `done` is set to the pixels looked at. A step reads one byte
// beyond its pixels, so it is taken only while a further pixel follows.
Bytes16 RgbDifference(const std::uint8_t* row, int width, int& done) {
  const Bytes16 mask0 = kRgbMasks[0], mask1 = kRgbMasks[1], mask2 = kRgbMasks[2];
  Bytes16 difference{};
  int x = 0;
  for (; x + 16 < width; x += 16) {
    const std::uint8_t* p = row + 3 * static_cast<std::ptrdiff_t>(x);
    difference |= (Load(p) ^ Load(p + 1)) & mask0;
    difference |= (Load(p + 16) ^ Load(p + 17)) & mask1;
    difference |= (Load(p + 32) ^ Load(p + 33)) & mask2;
  }
  done = x;
  return difference;
}

Bytes16 RgbxDifference(const std::uint8_t* row, int width, int& done) {
  const Bytes16 mask = kRgbxMask;
  Bytes16 difference{};
  int x = 0;
  for (; x + 4 < width; x += 4) {
    const std::uint8_t* p = row + 4 * static_cast<std::ptrdiff_t>(x);
    difference |= (Load(p) ^ Load(p + 1)) & mask;
  }
  done = x;
  return difference;
}

bool AnyByteSet(const Bytes16& bytes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &bytes, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

}  // namespace

bool EveryPixelGrey(const std::uint8_t* samples, int components, int width, int height,
                    std::ptrdiff_t stride) {
  if (components != 3 && components != 4) return false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = samples + static_cast<std::ptrdiff_t>(y) * stride;
    int x = 0;
    const Bytes16 steps =
        components == 3 ? RgbDifference(row, width, x) : RgbxDifference(row, width, x);
    unsigned rest = 0;
    for (; x < width; ++x) {
      const std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * components;
      rest |= static_cast<unsigned>((pixel[0] ^ pixel[1]) | (pixel[1] ^ pixel[2]));
    }
    if (rest != 0 || AnyByteSet(steps)) return false;
  }
  return true;
}
