#pragma once
// RGB pixels encoded as JPEG in memory, for page pictures and for stand-in pictures made outside
// the engine.
#include <cstdint>
#include <string>
#include <vector>

// The density pictures are said to have when their resolution is not a page's.
constexpr float kDefaultJpegDensity = 72;

// JPEG bytes of RGB pixels, whose JFIF header gives `dotsPerInch` (rounded, within what the header
// holds) as their density; false with `message` set on a library error.
bool EncodeJpeg(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& out,
                std::string& message, float dotsPerInch = kDefaultJpegDensity);
