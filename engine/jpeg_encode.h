#pragma once
// RGB pixels encoded as JPEG in memory, for page pictures and for stand-in pictures made outside
// the engine.
#include <cstdint>
#include <string>
#include <vector>

// JPEG bytes of RGB pixels; false with `message` set on a library error.
bool EncodeJpeg(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& out,
                std::string& message);
