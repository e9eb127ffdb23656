// JPEG encoding with libjpeg-turbo into a growing memory buffer.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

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

// The JPEG library's errors jump back into this frame, so it holds plain data only. On success
// *out is a malloc'd buffer of *size bytes.
bool Compress(const std::uint8_t* samples, int components, int width, int height,
              std::ptrdiff_t stride, int quality, UINT16 density, unsigned char** out,
              unsigned long* size, char* message) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  std::memset(&cinfo, 0, sizeof cinfo);
  err.message[0] = 0;
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnJpegError;
  *out = nullptr;
  *size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(*out);
    *out = nullptr;
    std::memcpy(message, err.message, JMSG_LENGTH_MAX);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = InputColorSpace(components);
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = density;
  cinfo.Y_density = density;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(samples + static_cast<std::ptrdiff_t>(cinfo.next_scanline) * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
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
                    int quality, float dotsPerInch) {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  char error[JMSG_LENGTH_MAX] = {0};
  if (width <= 0 || height <= 0 || samples == nullptr ||
      (components != 1 && components != 3 && components != 4) ||
      stride < static_cast<std::ptrdiff_t>(width) * components) {
    message = "Empty JPEG image (DNL not supported)";
    return false;
  }
  if (!Compress(samples, components, width, height, stride, quality, DensityField(dotsPerInch),
                &buffer, &size, error)) {
    message = error;
    return false;
  }
  out.assign(buffer, buffer + size);
  std::free(buffer);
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
