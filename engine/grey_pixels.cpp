// The grey test of a raster, run over every pixel of a picture before it is encoded, so it is
// made to cost a small part of the encoding: the samples are read sixteen bytes at a time and
// each row is looked at whole, without a branch a pixel (a coloured picture mostly shows itself
// in its first rows). Sixteen bytes XORed with the sixteen that start one byte later hold the
// difference between each sample and the next; the samples of one pixel must not differ, while
// the step from one pixel to the next is masked off.
// The grey level of a grey raster is taken out in the same pass where the processor has byte
// shuffles (SSSE3): sixteen pixels are split into their red, green and blue planes, the planes
// compared and the green one stored; elsewhere each row is tested as above, then copied.
#include "engine/grey_pixels.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define BREVIK_GREY_SHUFFLES 1
#endif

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

namespace {

// One row of the raster: its grey levels to `out` when every pixel is grey, else false.
bool PackGreyRow(const std::uint8_t* row, int components, int width, std::uint8_t* out) {
  if (!EveryPixelGrey(row, components, width, 1, 0)) return false;
  for (int x = 0; x < width; ++x) out[x] = row[static_cast<std::ptrdiff_t>(x) * components];
  return true;
}

#ifdef BREVIK_GREY_SHUFFLES

// The byte order that gathers sample `sample` of sixteen pixels of `components` bytes from the
// `part`th sixteen bytes of them: the pixels whose sample lies in that part land in their place,
// the others are left zero (an index with its top bit set).
constexpr std::array<char, 16> PlaneOrder(int components, int sample, int part) {
  std::array<char, 16> order{};
  for (int k = 0; k < 16; ++k) {
    const int index = components * k + sample - 16 * part;
    order[k] = index >= 0 && index < 16 ? static_cast<char>(index) : static_cast<char>(-128);
  }
  return order;
}

// The orders of every sample (red, green, blue) and part of sixteen pixels of `Components` bytes.
template <int Components>
struct PlaneOrders {
  std::array<std::array<std::array<char, 16>, Components>, 3> orders{};
  constexpr PlaneOrders() {
    for (int sample = 0; sample < 3; ++sample)
      for (int part = 0; part < Components; ++part)
        orders[sample][part] = PlaneOrder(Components, sample, part);
  }
};

template <int Components>
constexpr PlaneOrders<Components> kPlaneOrders{};

template <int Components>
__attribute__((target("ssse3"))) __m128i Plane(const __m128i (&parts)[Components], int sample) {
  __m128i plane = _mm_setzero_si128();
  for (int part = 0; part < Components; ++part) {
    const __m128i order = _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(kPlaneOrders<Components>.orders[sample][part].data()));
    plane = _mm_or_si128(plane, _mm_shuffle_epi8(parts[part], order));
  }
  return plane;
}

// Sixteen pixels a step, split into planes; the pixels after the last whole step one by one.
template <int Components>
__attribute__((target("ssse3"))) bool PackGreyRowShuffled(const std::uint8_t* row, int width,
                                                          std::uint8_t* out) {
  __m128i difference = _mm_setzero_si128();
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * Components;
    __m128i parts[Components];
    for (int part = 0; part < Components; ++part)
      parts[part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    const __m128i red = Plane<Components>(parts, 0);
    const __m128i green = Plane<Components>(parts, 1);
    const __m128i blue = Plane<Components>(parts, 2);
    difference = _mm_or_si128(difference,
                              _mm_or_si128(_mm_xor_si128(red, green), _mm_xor_si128(green, blue)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), green);
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(difference, _mm_setzero_si128())) != 0xFFFF) return false;
  return PackGreyRow(row + static_cast<std::ptrdiff_t>(x) * Components, Components, width - x,
                     out + x);
}

#endif

}  // namespace

bool PackGreyRows(const std::uint8_t* samples, int components, int width, int height,
                  std::ptrdiff_t stride, std::uint8_t* out, std::ptrdiff_t outStride) {
  if (components != 3 && components != 4) return false;
#ifdef BREVIK_GREY_SHUFFLES
  const bool shuffles = __builtin_cpu_supports("ssse3");
#else
  const bool shuffles = false;
#endif
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = samples + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint8_t* grey = out + static_cast<std::ptrdiff_t>(y) * outStride;
    bool packed = false;
#ifdef BREVIK_GREY_SHUFFLES
    if (shuffles)
      packed = components == 3 ? PackGreyRowShuffled<3>(row, width, grey)
                               : PackGreyRowShuffled<4>(row, width, grey);
#endif
    if (!shuffles) packed = PackGreyRow(row, components, width, grey);
    if (!packed) return false;
  }
  return true;
}
