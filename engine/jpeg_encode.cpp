// JPEG encoding with libjpeg-turbo into a growing memory buffer. The buffer starts at a size
// guessed from the raster, so a picture is seldom copied while it is being compressed. A grey
// raster, or an RGB one without colour that is to be written grey (its grey level taken out
// while it is tested), goes to the library as grey samples it takes as they are, past its colour
// conversion and edge copying: the rows are padded here just as the library pads them, so the
// stream is the same.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <jpeglib.h>

// The library's error codes, which need jpeglib.h before them.
#include <jerror.h>

#include "engine/grey_pixels.h"
#include "engine/jpeg_encode.h"
#include "engine/render.h"
#include "foundation/paths.h"

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo) {
  ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// The JFIF header holds densities as 16-bit numbers of at least 1.
constexpr float kMinDensity = 1;
constexpr float kMaxDensity = 65535;

UINT16 DensityField(float dotsPerInch) {
  if (!std::isfinite(dotsPerInch)) return static_cast<UINT16>(kDefaultJpegDensity);
  return static_cast<UINT16>(std::lround(std::clamp(dotsPerInch, kMinDensity, kMaxDensity)));
}

// The library's input colour space for `components` samples a pixel.
J_COLOR_SPACE InputColorSpace(int components) {
  switch (components) {
    case 1: return JCS_GRAYSCALE;
    case 4: return JCS_EXT_RGBX;  // the fourth byte is skipped
    default: return JCS_RGB;
  }
}

// A document picture compresses to well under this share of its raw samples (a ruled table of
// figures at quality 92 takes about 1/11 of its RGB samples, a page of text less): the first
// buffer holds most pictures whole, and none is copied into a larger one as it grows.
constexpr std::size_t kRawBytesPerGuessedJpegByte = 8;
// The smallest first buffer, the size the library's own memory destination starts with.
constexpr std::size_t kMinJpegBuffer = 4096;

// Rows handed to the library a call: a whole band of blocks (16 rows at the most subsampled), so
// its per-call work is paid once a band instead of once a row.
constexpr JDIMENSION kRowsPerWrite = 16;

// Where the compressed stream goes: one block of new[] memory, so the finished picture can be
// handed on as it is, replaced by one twice its size whenever the library fills it.
struct GrowingDestination {
  jpeg_destination_mgr base;  // first member: the library hands this back as cinfo->dest
  unsigned char* buffer = nullptr;
  std::size_t capacity = 0;
};

void StartDestination(j_compress_ptr) {}
void EndDestination(j_compress_ptr) {}

// Runs inside the library's frames: it must not throw, so a block refused is the library's
// out-of-memory error.
boolean GrowDestination(j_compress_ptr cinfo) {
  GrowingDestination* dest = reinterpret_cast<GrowingDestination*>(cinfo->dest);
  const std::size_t used = dest->capacity;
  auto* grown = new (std::nothrow) unsigned char[used * 2];
  if (grown == nullptr) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
  std::memcpy(grown, dest->buffer, used);
  delete[] dest->buffer;
  dest->buffer = grown;
  dest->capacity = used * 2;
  dest->base.next_output_byte = grown + used;
  dest->base.free_in_buffer = used;
  return TRUE;
}

// Where the samples to compress lie.
struct SampleRows {
  const std::uint8_t* samples = nullptr;
  int components = 0;  // as held: 1 (grey), 3 (RGB) or 4 (RGB and a byte not looked at)
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
  // Grey rows padded on the right to whole blocks, as the library's own samples are before
  // they are transformed: handed to it as they are, with the last row standing for the rows
  // below it.
  bool padded = false;
};

// Hands the rows to the library, a band of blocks a call.
void WriteRows(jpeg_compress_struct& cinfo, const SampleRows& in) {
  JSAMPROW rows[kRowsPerWrite];
  while (cinfo.next_scanline < cinfo.image_height) {
    const JDIMENSION first = cinfo.next_scanline;
    const JDIMENSION count = std::min<JDIMENSION>(kRowsPerWrite, cinfo.image_height - first);
    for (JDIMENSION i = 0; i < count; ++i)
      rows[i] =
          const_cast<JSAMPROW>(in.samples + static_cast<std::ptrdiff_t>(first + i) * in.stride);
    jpeg_write_scanlines(&cinfo, rows, count);
  }
}

// Hands padded grey rows to the library as they are, one row of blocks a call; the rows past the
// last are the last again, as the library would have copied it down.
void WritePaddedRows(jpeg_compress_struct& cinfo, const SampleRows& in) {
  JSAMPROW rows[DCTSIZE];
  JSAMPARRAY planes[1] = {rows};
  while (cinfo.next_scanline < cinfo.image_height) {
    const JDIMENSION first = cinfo.next_scanline;
    for (JDIMENSION i = 0; i < DCTSIZE; ++i) {
      const JDIMENSION y = std::min<JDIMENSION>(first + i, cinfo.image_height - 1);
      rows[i] = const_cast<JSAMPROW>(in.samples + static_cast<std::ptrdiff_t>(y) * in.stride);
    }
    jpeg_write_raw_data(&cinfo, planes, DCTSIZE);
  }
}

// The JPEG library's errors jump back into this frame, so it holds plain data only. On success
// `dest` holds the stream in its first `*size` bytes; the caller deletes dest->buffer either way.
// `written`: the colour space of the stream (grey or YCbCr). The library's grey of an RGB pixel
// whose three samples are alike is that sample, exactly, so a colourless raster written grey
// decodes to the pixels it would as YCbCr.
bool Compress(const SampleRows& in, int quality, UINT16 density, J_COLOR_SPACE written,
              GrowingDestination* dest, std::size_t* size, char* message) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  std::memset(&cinfo, 0, sizeof cinfo);
  err.message[0] = 0;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnJpegError;
  *size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::memcpy(message, err.message, JMSG_LENGTH_MAX);
    return false;
  }
  jpeg_create_compress(&cinfo);
  dest->base.init_destination = StartDestination;
  dest->base.empty_output_buffer = GrowDestination;
  dest->base.term_destination = EndDestination;
  dest->base.next_output_byte = dest->buffer;
  dest->base.free_in_buffer = dest->capacity;
  cinfo.dest = &dest->base;
  cinfo.image_width = static_cast<JDIMENSION>(in.width);
  cinfo.image_height = static_cast<JDIMENSION>(in.height);
  cinfo.input_components = in.components;
  cinfo.in_color_space = InputColorSpace(in.components);
  jpeg_set_defaults(&cinfo);
  if (cinfo.jpeg_color_space != written) jpeg_set_colorspace(&cinfo, written);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = density;
  cinfo.Y_density = density;
  cinfo.raw_data_in = in.padded ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  if (in.padded) {
    WritePaddedRows(cinfo, in);
  } else {
    WriteRows(cinfo, in);
  }
  jpeg_finish_compress(&cinfo);
  *size = dest->capacity - dest->base.free_in_buffer;
  jpeg_destroy_compress(&cinfo);
  return true;
}

// Grey rows of a raster without colour, padded to whole blocks on the right with each row's last
// sample, as the library pads them.
struct PaddedGrey {
  std::unique_ptr<std::uint8_t[]> samples;
  std::ptrdiff_t stride = 0;
};

// Whether a raster turned out to have colour, or grey rows could not be made for it.
enum class GreyTaken { kTaken, kColoured, kNoMemory };

GreyTaken TakeGrey(const SampleRows& raster, PaddedGrey& grey) {
  grey.stride = (static_cast<std::ptrdiff_t>(raster.width) + DCTSIZE - 1) / DCTSIZE * DCTSIZE;
  grey.samples.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(grey.stride) *
                                                     static_cast<std::size_t>(raster.height)]);
  if (grey.samples == nullptr) return GreyTaken::kNoMemory;
  if (raster.components == 1) {
    for (int y = 0; y < raster.height; ++y)
      std::memcpy(grey.samples.get() + static_cast<std::ptrdiff_t>(y) * grey.stride,
                  raster.samples + static_cast<std::ptrdiff_t>(y) * raster.stride,
                  static_cast<std::size_t>(raster.width));
  } else if (!PackGreyRows(raster.samples, raster.components, raster.width, raster.height,
                           raster.stride, grey.samples.get(), grey.stride)) {
    return GreyTaken::kColoured;
  }
  for (int y = 0; y < raster.height; ++y) {
    std::uint8_t* row = grey.samples.get() + static_cast<std::ptrdiff_t>(y) * grey.stride;
    std::fill(row + raster.width, row + grey.stride, row[raster.width - 1]);
  }
  return GreyTaken::kTaken;
}

// What the library is handed for `raster`, and the colour space it writes: grey when the raster
// is grey or is to be written grey and has no colour (its padded grey rows then kept in `grey`),
// else YCbCr.
J_COLOR_SPACE ChooseSamples(SampleRows& raster, ColourlessRaster colourless, PaddedGrey& grey) {
  if (raster.components != 1 && colourless != ColourlessRaster::kOneGreyChannel) return JCS_YCbCr;
  switch (TakeGrey(raster, grey)) {
    case GreyTaken::kTaken:
      raster = {grey.samples.get(), 1, raster.width, raster.height, grey.stride, true};
      return JCS_GRAYSCALE;
    case GreyTaken::kColoured: return JCS_YCbCr;
    case GreyTaken::kNoMemory: break;
  }
  // Without room for the grey rows the library converts the raster itself, to the same stream.
  return raster.components == 1 || EveryPixelGrey(raster.samples, raster.components, raster.width,
                                                  raster.height, raster.stride)
             ? JCS_GRAYSCALE
             : JCS_YCbCr;
}

}  // namespace

bool EncodeJpeg(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& out,
                std::string& message, int quality, float dotsPerInch) {
  return EncodeJpegSamples(rgb, 3, width, height, out, message, quality, dotsPerInch);
}

bool EncodeJpegSamples(const std::uint8_t* samples, int components, int width, int height,
                       std::vector<std::uint8_t>& out, std::string& message, int quality,
                       float dotsPerInch) {
  if (components != 1 && components != 3) {
    message = "Empty JPEG image (DNL not supported)";
    return false;
  }
  return EncodeJpegRows(samples, components, width, height,
                        static_cast<std::ptrdiff_t>(width) * components, out, message, quality,
                        dotsPerInch);
}

bool EncodeJpegRows(const std::uint8_t* samples, int components, int width, int height,
                    std::ptrdiff_t stride, std::vector<std::uint8_t>& out, std::string& message,
                    int quality, float dotsPerInch, ColourlessRaster colourless) {
  JpegBytes jpeg;
  if (!EncodeJpegRows(samples, components, width, height, stride, jpeg, message, quality,
                      dotsPerInch, colourless)) {
    return false;
  }
  out.assign(jpeg.bytes.get(), jpeg.bytes.get() + jpeg.size);
  return true;
}

bool EncodeJpegRows(const std::uint8_t* samples, int components, int width, int height,
                    std::ptrdiff_t stride, JpegBytes& out, std::string& message, int quality,
                    float dotsPerInch, ColourlessRaster colourless) {
  out = {};
  char error[JMSG_LENGTH_MAX] = {0};
  if (width <= 0 || height <= 0 || samples == nullptr ||
      (components != 1 && components != 3 && components != 4) ||
      stride < static_cast<std::ptrdiff_t>(width) * components) {
    message = "Empty JPEG image (DNL not supported)";
    return false;
  }
  const std::size_t raw = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                          static_cast<std::size_t>(components);
  GrowingDestination dest;
  dest.capacity = std::max(kMinJpegBuffer, raw / kRawBytesPerGuessedJpegByte);
  dest.buffer = new (std::nothrow) unsigned char[dest.capacity];
  if (dest.buffer == nullptr) {
    message = "Insufficient memory (case 10)";  // as the library words its own failed block
    return false;
  }
  SampleRows in{samples, components, width, height, stride};
  PaddedGrey grey;
  const J_COLOR_SPACE written = ChooseSamples(in, colourless, grey);
  std::size_t size = 0;
  const bool compressed =
      Compress(in, quality, DensityField(dotsPerInch), written, &dest, &size, error);
  std::unique_ptr<std::uint8_t[]> stream(dest.buffer);
  if (!compressed) {
    message = error;
    return false;
  }
  out.bytes = std::move(stream);
  out.size = size;
  return true;
}

bool EncodeJpegImage(JpegPathBuffer& target, ImageItem& item) {
  const int width = static_cast<int>(item.pixelWidth);
  const int height = static_cast<int>(item.pixelHeight);
  if (item.data == nullptr || static_cast<long long>(item.dataSize) < 3LL * width * height) {
    target.message = "no pixels to encode";
    return false;
  }
  std::vector<std::uint8_t> jpeg;
  if (!EncodeJpeg(item.data.get(), width, height, jpeg, target.message,
                  kDocumentPictureJpegQuality)) {
    return false;
  }
  return StoreJpegImage(target, item, jpeg.data(), jpeg.size());
}

bool StoreJpegImage(JpegPathBuffer& target, ImageItem& item, const std::uint8_t* jpeg,
                    std::size_t size) {
  if (!WriteJpegFile(target, jpeg, size)) return false;
  AssignImageData(item, jpeg, size);
  return true;
}

bool WriteJpegFile(JpegPathBuffer& target, const std::uint8_t* jpeg, std::size_t size) {
  std::string native;
  if (target.path.empty() || !NativePath(target.path, native)) return true;
  // The picture stays in memory either way; a file that cannot be opened is reported in the
  // target, for outputs that need the file.
  std::FILE* file = std::fopen(native.c_str(), "wb");
  if (file == nullptr) {
    target.writeFailed = true;
    target.writeError = errno;
    return true;
  }
  const bool written = std::fwrite(jpeg, 1, size, file) == size;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  target.writeFailed = true;
  target.writeError = written ? errno : writeError;
  struct stat st {};
  if (stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    std::remove(native.c_str());  // a torn picture must not reach a package
  }
  target.message = "Output file write error --- out of disk space?";
  return false;
}
