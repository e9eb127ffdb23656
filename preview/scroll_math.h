#pragma once
// The arithmetic of the preview's scroll bars. A bar holds values up to 0x7FFF, so a stack taller
// than that is scrolled in units of several pixels; stacks reach millions of pixels at high zoom,
// so every product of a range and a position is taken in 64 bits.
#include <cstdint>

// The number of pixels one bar unit stands for: 1 below 0x8000, else the ceiling of
// range / 0x7FFF.
std::int64_t ScrollUnit(std::int64_t range);
// A pixel length or position in bar units for a bar of that range.
int ScaleScrollValue(std::int64_t pixels, std::int64_t range);
// The pixel offset that bar position `position` stands for, at most `range`.
std::int64_t ScrollPixels(int position, std::int64_t range);
