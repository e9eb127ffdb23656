#pragma once
// Pictures too large to decode. The library decodes a picture in one go, inflating every sample
// of it even when it keeps only a reduced copy, and looks at no stop meanwhile: a few kilobytes
// of nested compression can declare 35,000 x 35,000 pixels and hold the worker for many seconds
// whatever the page's time limit or a cancel says. Such a picture is left out of the page's
// recording, so that no later pass decodes it.
#include <cstddef>

struct fz_context;
struct fz_image;

// The most samples one picture (with its soft mask) may decode to: the largest block the
// library may hold, which no real picture reaches (an A0 scan at 300 dpi in colour is 420 MB),
// and which decodes in a few seconds.
constexpr double kMostDecodedImageBytes = double(std::size_t(1) << 30);

// The bytes of samples decoding `image` and its masks would produce.
double DecodedImageBytes(const fz_image* image);

// True when `image` is beyond kMostDecodedImageBytes; warns through the library that it is
// left out.
bool LeaveOutCostlyImage(fz_context* ctx, const fz_image* image);
