// Reading a glyph's character back from its embedded font. A document may show text in a font
// whose codes it maps to no character, to control codes or to the codes themselves (a custom
// encoding without a usable map); the font file often still names its glyphs or maps characters
// to them. Both are read while the font library is locked, and the font's selected character
// map is put back afterwards, because the library encodes text through it.
#include "engine/capture/glyph_chars.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <string>

namespace {

// Glyph names longer than this are not names of the standard list nor "uni" names.
constexpr int kGlyphNameRoom = 128;
constexpr int kFirstSurrogate = 0xD800;
constexpr int kLastSurrogate = 0xDFFF;
constexpr int kReplacementMark = 0xFFFD;
constexpr int kLastUnicode = 0x10FFFF;

bool IsPrivateUse(int c) { return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000; }

// Holds the font library's lock for a scope.
class FreeTypeLock {
 public:
  explicit FreeTypeLock(fz_context* ctx) : ctx_(ctx) { fz_lock(ctx_, FZ_LOCK_FREETYPE); }
  ~FreeTypeLock() { fz_unlock(ctx_, FZ_LOCK_FREETYPE); }
  FreeTypeLock(const FreeTypeLock&) = delete;
  FreeTypeLock& operator=(const FreeTypeLock&) = delete;

 private:
  fz_context* ctx_;
};

// The hexadecimal value of `digits` (4 to 6 of them, nothing after); -1 otherwise.
int HexValue(const char* digits) {
  const std::size_t n = std::strlen(digits);
  if (n < 4 || n > 6) return -1;
  int value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = digits[i];
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

// The Unicode map of the face read backwards: for each glyph, the first character mapped to it
// that is not for private use, else the first one.
void ReadMapBackwards(FT_Face face, std::unordered_map<int, int>& byGlyph) {
  FT_CharMap unicode = nullptr;
  for (int i = 0; i < face->num_charmaps; ++i) {
    if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE) {
      unicode = face->charmaps[i];
      break;
    }
  }
  if (unicode == nullptr) return;
  FT_CharMap selected = face->charmap;
  if (FT_Set_Charmap(face, unicode) != 0) return;
  std::vector<std::pair<int, int>> pairs;  // (glyph, character), gathered before the map grows
  try {
    FT_UInt gid = 0;
    FT_ULong c = FT_Get_First_Char(face, &gid);
    while (gid != 0) {
      pairs.emplace_back(static_cast<int>(gid), static_cast<int>(c));
      c = FT_Get_Next_Char(face, c, &gid);
    }
  } catch (...) {
    if (selected != nullptr) FT_Set_Charmap(face, selected);
    throw;
  }
  if (selected != nullptr) FT_Set_Charmap(face, selected);
  for (const auto& [glyph, c] : pairs) {
    if (!IsReadableChar(c)) continue;
    auto [it, added] = byGlyph.emplace(glyph, c);
    if (!added && IsPrivateUse(it->second) && !IsPrivateUse(c)) it->second = c;
  }
}

// The character of the glyph's name in the face; -1 without a usable name.
int CharOfFaceGlyphName(FT_Face face, int gid) {
  if (!FT_HAS_GLYPH_NAMES(face)) return -1;
  char name[kGlyphNameRoom] = {};
  if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(gid), name, sizeof name) != 0) return -1;
  return CharOfGlyphName(name);
}

// True when the glyph is an outline without contours: a space of some width.
bool DrawsNothing(FT_Face face, int gid) {
  const FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
  if (FT_Load_Glyph(face, static_cast<FT_UInt>(gid), flags) != 0) return false;
  return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_contours == 0;
}

}  // namespace

bool IsReadableChar(int c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  if (c >= kFirstSurrogate && c <= kLastSurrogate) return false;
  if (c == kReplacementMark || c > kLastUnicode) return false;
  if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF)) return false;  // noncharacters
  return true;
}

int CharOfGlyphName(const char* name) {
  if (name == nullptr || name[0] == 0) return -1;
  std::string base(name);
  const std::size_t dot = base.find('.');
  if (dot == 0) return -1;  // ".notdef", ".null"
  if (dot != std::string::npos) base.resize(dot);
  int c = fz_unicode_from_glyph_name_strict(base.c_str());
  if (c <= 0 && base.size() == 7 && base.compare(0, 3, "uni") == 0) c = HexValue(base.c_str() + 3);
  if (c <= 0 && base.size() >= 5 && base[0] == 'u') c = HexValue(base.c_str() + 1);
  return IsReadableChar(c) ? c : -1;
}

GlyphCharRecovery::FontChars& GlyphCharRecovery::EntryOf(fz_context* ctx, fz_font* font) {
  for (FontChars& entry : fonts_) {
    if (entry.font == font) return entry;
  }
  FontChars entry;
  fonts_.push_back(std::move(entry));
  fonts_.back().font = fz_keep_font(ctx, font);
  return fonts_.back();
}

int GlyphCharRecovery::Recover(fz_context* ctx, fz_font* font, int gid) {
  auto* face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
  if (face == nullptr || gid < 0 || gid >= face->num_glyphs) return kUnreadable;
  FontChars& entry = EntryOf(ctx, font);
  if (auto it = entry.found.find(gid); it != entry.found.end()) return it->second;
  int c = kUnreadable;
  {
    FreeTypeLock lock(ctx);
    c = CharOfFaceGlyphName(face, gid);
    if (c < 0 && !entry.mapRead) {
      entry.mapRead = true;
      ReadMapBackwards(face, entry.byGlyph);
    }
    if (c < 0) {
      auto it = entry.byGlyph.find(gid);
      if (it != entry.byGlyph.end()) c = it->second;
    }
    if (c < 0 && DrawsNothing(face, gid)) c = kBlankGlyph;
  }
  entry.found[gid] = c;
  return c;
}

void GlyphCharRecovery::Release(fz_context* ctx) {
  for (FontChars& entry : fonts_) fz_drop_font(ctx, entry.font);
  fonts_.clear();
}
