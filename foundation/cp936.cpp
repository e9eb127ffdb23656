// Code page 936 and the runtime's "narrow" text. Both go through iconv with an explicit code
// page, never through a process locale switch, so they are safe on any thread.
#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "foundation/text.h"

namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv descriptor per thread and direction: a descriptor keeps shift state and must not
// be shared between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) {
    handle_ = iconv_open(to, from);
    if (handle_ == kNone && std::strcmp(from, "CP936") == 0) handle_ = iconv_open(to, "GBK");
    if (handle_ == kNone && std::strcmp(to, "CP936") == 0) handle_ = iconv_open("GBK", from);
  }
  ~Converter() {
    if (handle_ != kNone) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ready() const { return handle_ != kNone; }

  // Converts as far as possible. Answers the number of input bytes consumed; `error` holds
  // the errno that stopped it (0 when all input was converted).
  std::size_t Convert(const char* input, std::size_t length, std::string& output, int& error) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);
    std::size_t inLeft = length;
    error = 0;
    char chunk[1024];
    while (inLeft > 0) {
      char* out = chunk;
      std::size_t outLeft = sizeof chunk;
      const std::size_t done = iconv(handle_, &in, &inLeft, &out, &outLeft);
      output.append(chunk, static_cast<std::size_t>(out - chunk));
      if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
        error = errno;
        break;
      }
    }
    return length - inLeft;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_;
};

Converter& WideToCp936Converter() {
  thread_local Converter converter("CP936", kUtf16);
  return converter;
}

Converter& Cp936ToWideConverter() {
  thread_local Converter converter(kUtf16, "CP936");
  return converter;
}

void AppendUtf16Bytes(WString& out, const std::string& bytes) {
  const std::size_t start = out.size();
  out.resize(start + bytes.size() / sizeof(WChar));
  std::memcpy(out.data() + start, bytes.data(), bytes.size() / sizeof(WChar) * sizeof(WChar));
}

// Decodes code page 936 bytes. Strict: false on the first undecodable byte. Lenient: each
// undecodable byte becomes U+FFFD and decoding goes on.
bool DecodeCp936(std::string_view bytes, WString& out, bool lenient) {
  Converter& converter = Cp936ToWideConverter();
  if (!converter.Ready()) return false;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::string wide;
    int error = 0;
    pos += converter.Convert(bytes.data() + pos, bytes.size() - pos, wide, error);
    AppendUtf16Bytes(out, wide);
    if (error == 0) break;
    if (!lenient) return false;
    out.push_back(u'\uFFFD');
    ++pos;
  }
  return true;
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

void WideToCp936(const WString& text, std::string& out) {
  const std::size_t length = std::min(text.find(u'\0'), text.size());
  std::string bytes;
  Converter& converter = WideToCp936Converter();
  if (converter.Ready()) {
    int error = 0;
    converter.Convert(reinterpret_cast<const char*>(text.data()), length * sizeof(WChar), bytes,
                      error);
  } else {
    // Without the code page only its ASCII part is certain.
    for (std::size_t i = 0; i < length && text[i] < 0x80; ++i)
      bytes.push_back(static_cast<char>(text[i]));
  }
  out = std::move(bytes);
}

std::string WideToCp936(const WString& text) {
  std::string out;
  WideToCp936(text, out);
  return out;
}

void AnsiToWide(const std::string& text, WString& out) {
  const std::string_view bytes = UpToNul(text);
  out.clear();
  if (IsValidUtf8(bytes)) {
    Utf8ToWide(std::string(bytes), out);
    return;
  }
  DecodeCp936(bytes, out, true);
}

void MbsToWString(const char* text, WString& out) {
  out.clear();
  if (text == nullptr) return;
  const std::string_view bytes(text);
  if (IsValidUtf8(bytes)) {
    Utf8ToWide(std::string(bytes), out);
    return;
  }
  if (!DecodeCp936(bytes, out, false)) out.clear();
}
