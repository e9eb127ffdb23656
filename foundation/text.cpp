// UTF-8 <-> UTF-16 and XML escaping. Written out by hand rather than through the C library so
// that the result never depends on the process locale.
#include "foundation/text.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

// Decodes one code point at `pos`. On malformed input answers U+FFFD and advances past the
// longest valid prefix of the sequence (at least one byte), as Unicode recommends.
char32_t DecodeUtf8(std::string_view bytes, std::size_t& pos, bool& valid) {
  const auto lead = static_cast<unsigned char>(bytes[pos]);
  valid = true;
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int trailing = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    ++pos;
    valid = false;
    return kReplacement;
  }
  ++pos;
  for (int i = 0; i < trailing; ++i) {
    if (pos >= bytes.size() || !IsContinuation(static_cast<unsigned char>(bytes[pos]), low, high)) {
      valid = false;
      return kReplacement;
    }
    code = (code << 6) | (static_cast<unsigned char>(bytes[pos]) & 0x3F);
    ++pos;
    low = 0x80;
    high = 0xBF;
  }
  return code;
}

void AppendUtf16(WString& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<WChar>(code));
  } else {
    code -= 0x10000;
    out.push_back(static_cast<WChar>(0xD800 + (code >> 10)));
    out.push_back(static_cast<WChar>(0xDC00 + (code & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool IsHighSurrogate(WChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Text up to the first NUL, decoded; unpaired surrogates become U+FFFD.
std::string EncodeUtf8UpToNul(const WChar* text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length && text[i] != 0; ++i) {
    const WChar unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out,
                 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// Code units XML 1.0 does not allow anywhere in a document (surrogates are judged in pairs).
bool IsForbiddenInXml(WChar unit) {
  if (unit < 0x20) return unit != 0x09 && unit != 0x0A && unit != 0x0D;
  return unit == 0xFFFE || unit == 0xFFFF;
}

// Builds into its own string so that out and text may be the same string.
WString Escaped(const WString& text, bool bulletAsMiddleDot, bool escapeQuote) {
  WString out;
  const std::size_t length = text.size();
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const WChar unit = text[i];
    if (unit == 0) break;
    if (IsHighSurrogate(unit)) {
      if (i + 1 < length && IsLowSurrogate(text[i + 1])) {
        out.push_back(unit);
        out.push_back(text[++i]);
      }
      continue;  // a lone half is dropped
    }
    if (IsLowSurrogate(unit) || IsForbiddenInXml(unit)) continue;
    switch (unit) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"':
        if (escapeQuote)
          out += u"&quot;";
        else
          out.push_back(unit);
        break;
      case 0x2022:
        if (bulletAsMiddleDot)
          out += u"&#183;";
        else
          out.push_back(unit);
        break;
      default: out.push_back(unit);
    }
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    bool valid = true;
    DecodeUtf8(bytes, pos, valid);
    if (!valid) return false;
  }
  return true;
}

void Utf8ToWide(const std::string& utf8, WString& out) {
  if (utf8.empty()) return;
  WString result;
  result.reserve(utf8.size());
  const std::string_view bytes(utf8);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    bool valid = true;
    const char32_t code = DecodeUtf8(bytes, pos, valid);
    if (code == 0) break;
    AppendUtf16(result, code);
  }
  out = std::move(result);
}

WString Utf8ToWide(const std::string& utf8) {
  WString out;
  Utf8ToWide(utf8, out);
  return out;
}

void WideToUtf8(WString text, std::string& out) {
  if (text.empty()) return;
  out = EncodeUtf8UpToNul(text.data(), text.size());
}

std::string WideToUtf8(const WString& text) { return EncodeUtf8UpToNul(text.data(), text.size()); }

void EscapeXmlText(WString& out, const WString& text) { out = Escaped(text, true, false); }
void EscapeXmlMarkup(WString& out, const WString& text) { out = Escaped(text, false, false); }
void EscapeXmlAttribute(WString& out, const WString& text) { out = Escaped(text, false, true); }

WString EscapeXmlText(const WString& text) { return Escaped(text, true, false); }
WString EscapeXmlMarkup(const WString& text) { return Escaped(text, false, false); }
WString EscapeXmlAttribute(const WString& text) { return Escaped(text, false, true); }
