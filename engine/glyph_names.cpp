#include "engine/glyph_names.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsHexLetter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Value of the leading run of digits of `text` in `radix`; stops early above 65535.
long LeadingValue(const char* text, int radix) {
  long value = 0;
  for (const char* p = text; *p != 0; ++p) {
    const char c = *p;
    int digit = -1;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (radix == 16 && IsHexLetter(c)) {
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    }
    if (digit < 0) break;
    value = value * radix + digit;
    if (value > 65535) return value;
  }
  return value;
}

}  // namespace

bool HasHexStyleGlyphNames(const char* const names[256]) {
  for (int i = 0; i < 256; ++i) {
    const char* n = names[i];
    if (n == nullptr) continue;
    const std::size_t len = std::strlen(n);
    if (len == 3 && IsLetter(n[0]) && IsHex(n[1]) && IsHex(n[2]) && (IsHexLetter(n[1]) || IsHexLetter(n[2]))) {
      return true;
    }
    if (len == 2 && IsHex(n[0]) && IsHex(n[1]) && (IsHexLetter(n[0]) || IsHexLetter(n[1]))) return true;
  }
  return false;
}

int DecodeGlyphName(const char* name, bool hexNames) {
  if (name == nullptr || std::strcmp(name, ".notdef") == 0) return -1;
  const std::size_t len = std::strlen(name);
  long v = -1;
  if (hexNames && len == 3 && IsLetter(name[0]) && IsHex(name[1]) && IsHex(name[2])) {
    v = LeadingValue(name + 1, 16);
  } else if (hexNames && len == 2 && IsHex(name[0]) && IsHex(name[1])) {
    v = LeadingValue(name, 16);
  } else if (!hexNames && len >= 2 && len <= 4 && IsDigit(name[0]) && IsDigit(name[1])) {
    v = LeadingValue(name, 10);
  } else if (len >= 3 && len <= 5 && IsDigit(name[1]) && IsDigit(name[2])) {
    v = LeadingValue(name + 1, 10);
  } else if (len >= 4 && len <= 6 && IsDigit(name[2]) && IsDigit(name[3])) {
    v = LeadingValue(name + 2, 10);
  } else if (len >= 7 && std::strncmp(name, "uni", 3) == 0 && IsHex(name[3]) && IsHex(name[4]) && IsHex(name[5]) &&
             IsHex(name[6])) {
    v = LeadingValue(name + 3, 16);
  }
  if (v < 0 || v > 65535) return -1;
  return static_cast<int>(v);
}

struct PageFonts {
  std::vector<void*> held;  // pdf_font_desc references, dropped with the table
  std::unordered_map<const fz_font*, std::string> names;
  std::unordered_set<const fz_font*> decoded;
};

bool FontNamesDecoded(const PageFonts* fonts, const fz_font* font) {
  return fonts != nullptr && fonts->decoded.count(font) != 0;
}

const char* DocumentFontName(const PageFonts* fonts, const fz_font* font) {
  if (fonts == nullptr) return nullptr;
  auto it = fonts->names.find(font);
  return it == fonts->names.end() ? nullptr : it->second.c_str();
}

PageFonts* PreparePageFonts(fz_context*, fz_page*, GlyphNameFlags) { return nullptr; }

void DropPageFonts(fz_context*, PageFonts* fonts) { delete fonts; }
