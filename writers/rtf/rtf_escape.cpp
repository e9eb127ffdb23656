// Escaping of word text, font names and link targets for RTF. RTF's "\uN" takes a signed 16-bit
// number, so code units above U+7FFF are written negative; a surrogate pair is two escapes.
#include "writers/rtf/rtf_escape.h"

#include "writers/rtf/rtf_numbers.h"

namespace {

constexpr char16_t kNoBreakSpace = 0x00A0;
constexpr char16_t kFullWidthOpen = 0xFF08;
constexpr char16_t kFullWidthClose = 0xFF09;
constexpr char16_t kFirstNonAscii = 0x0080;
constexpr char16_t kFirstPrintable = 0x0020;
constexpr char16_t kDelete = 0x007F;
// "\uN" is a signed 16-bit number: units from here on are written minus 65536.
constexpr int kFirstNegativeUnit = 0x8000;
constexpr int kUnitRange = 0x10000;

void AppendUnicodeEscape(std::string& out, char16_t unit) {
  int value = unit;
  if (value >= kFirstNegativeUnit) value -= kUnitRange;
  out += "\\u";
  AppendRtfInt(out, value);
  out += '?';
}

// Backslash and braces, which would end or open a group or start a control word.
bool AppendRtfSpecial(std::string& out, char16_t unit) {
  if (unit == u'\\' || unit == u'{' || unit == u'}') {
    out += '\\';
    out += static_cast<char>(unit);
    return true;
  }
  return false;
}

}  // namespace

std::string EscapeRtfText(const WString& text) {
  std::string out;
  AppendEscapedRtfText(out, text);
  return out;
}

void AppendEscapedRtfText(std::string& out, const WString& text) {
  out.reserve(out.size() + text.size());
  for (char16_t unit : text) {
    if (unit == 0) break;
    if (AppendRtfSpecial(out, unit)) continue;
    if (unit == kNoBreakSpace) {
      out += ' ';
    } else if (unit == kFullWidthOpen || unit == kFullWidthClose) {
      out += "\\uc1";
      AppendUnicodeEscape(out, unit);
    } else if (unit == u'\t') {
      out += "\\tab ";
    } else if (unit < kFirstPrintable || unit == kDelete) {
      out += ' ';
    } else if (unit < kFirstNonAscii) {
      out += static_cast<char>(unit);
    } else {
      AppendUnicodeEscape(out, unit);
    }
  }
}

std::string EscapeRtfFontName(const WString& name) {
  std::string out;
  for (char16_t unit : name) {
    if (unit == 0) break;
    if (unit == u';' || unit < kFirstPrintable || unit == kDelete) continue;
    if (AppendRtfSpecial(out, unit)) continue;
    if (unit < kFirstNonAscii) {
      out += static_cast<char>(unit);
    } else {
      AppendUnicodeEscape(out, unit);
    }
  }
  return out;
}

std::string EscapeRtfLinkTarget(const WString& target) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char16_t unit : target) {
    if (unit == 0) break;
    if (AppendRtfSpecial(out, unit)) continue;
    if (unit <= u' ' || unit == u'"' || unit == u'\'' || unit == kDelete) {
      out += '%';
      out += kHexDigits[(unit >> 4) & 0xF];
      out += kHexDigits[unit & 0xF];
    } else if (unit < kFirstNonAscii) {
      out += static_cast<char>(unit);
    } else {
      AppendUnicodeEscape(out, unit);
    }
  }
  return out;
}

void AppendRtfHex(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  if (bytes == nullptr || count == 0) return;
  const std::size_t start = out.size();
  out.resize(start + 2 * count);
  char* digits = out.data() + start;
  for (std::size_t i = 0; i < count; ++i) {
    digits[2 * i] = kHexDigits[bytes[i] >> 4];
    digits[2 * i + 1] = kHexDigits[bytes[i] & 0xF];
  }
}
