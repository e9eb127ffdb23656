#pragma once
// RGB pixels encoded as JPEG in memory, for page pictures and for stand-in pictures made outside
// the engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The quality of pictures as they are made to be read (recognition input, the picture output):
// as close to the pixels as the format goes.
constexpr int kFullJpegQuality = 100;
// The quality of pictures cut from a page for a document (page pictures, table pictures, the
// cover): rendered pages at 120 dpi came back from it at 45 dB or better against the render,
// with no more pixels off by over 16 levels than at quality 100, at 40 to 65 % of the size.
constexpr int kDocumentPictureJpegQuality = 92;
// The density pictures are said to have when their resolution is not a page's.
constexpr float kDefaultJpegDensity = 72;

// How a raster in which every pixel's red, green and blue are alike (a page of black print and
// grey rules on white) is encoded.
enum class ColourlessRaster {
  kThreeChannels,  // as its form says: two colour channels that carry nothing
  kOneGreyChannel  // as one grey channel: it decodes to the very same pixels, sooner and smaller
};

// JPEG bytes of RGB pixels at `quality` (1..100), whose JFIF header gives `dotsPerInch` (rounded,
// within what the header holds) as their density; false with `message` set on a library error.
bool EncodeJpeg(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& out,
                std::string& message, int quality = kFullJpegQuality,
                float dotsPerInch = kDefaultJpegDensity);
// The same for grey (1 sample per pixel) or RGB (3) samples, rows without padding: a grey
// picture stays grey, one channel instead of three.
bool EncodeJpegSamples(const std::uint8_t* samples, int components, int width, int height,
                       std::vector<std::uint8_t>& out, std::string& message, int quality,
                       float dotsPerInch);
// Samples as a rendered raster holds them: grey (1 sample per pixel), RGB (3) or RGB with a
// fourth byte that is not looked at (4, an alpha over opaque white), rows `stride` bytes apart.
// RGB with the extra byte encodes to the same bytes as the RGB alone, so a raster is encoded
// where it lies, without copying it first. `colourless` says what becomes of an RGB raster
// without colour.
bool EncodeJpegRows(const std::uint8_t* samples, int components, int width, int height,
                    std::ptrdiff_t stride, std::vector<std::uint8_t>& out, std::string& message,
                    int quality, float dotsPerInch,
                    ColourlessRaster colourless = ColourlessRaster::kThreeChannels);

// JPEG bytes in the block the encoder wrote them to, so a picture can take them over as they
// are instead of copying them.
struct JpegBytes {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
};
// As EncodeJpegRows, into `out` (emptied on failure).
bool EncodeJpegRows(const std::uint8_t* samples, int components, int width, int height,
                    std::ptrdiff_t stride, JpegBytes& out, std::string& message, int quality,
                    float dotsPerInch, ColourlessRaster colourless);
