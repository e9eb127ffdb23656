#pragma once
// Characters for glyphs the document maps to nothing usable (no map, the replacement mark, a
// control code or a broken value): read back from the embedded font itself, first by the glyph's
// own name, then by the font's Unicode character map looked up backwards. A glyph neither gives
// is unreadable; one that draws nothing is a blank.
#include <mupdf/fitz.h>

#include <unordered_map>
#include <vector>

// True for a character an output can hold as text: not a C0 or C1 control code, DEL, a
// surrogate, a noncharacter or the replacement mark.
bool IsReadableChar(int c);

// The character a glyph name stands for: a standard name, "uniXXXX" or "uXXXX[XX]", with any
// ".suffix" left off; -1 for other names and for values that are not readable characters.
int CharOfGlyphName(const char* name);

class GlyphCharRecovery {
 public:
  // What Recover gives a glyph that draws nothing.
  static constexpr int kBlankGlyph = 32;
  // What Recover gives a glyph that cannot be read.
  static constexpr int kUnreadable = -1;

  GlyphCharRecovery() = default;
  GlyphCharRecovery(const GlyphCharRecovery&) = delete;
  GlyphCharRecovery& operator=(const GlyphCharRecovery&) = delete;
  ~GlyphCharRecovery() = default;

  // The character glyph `gid` of `font` stands for, by the font's own glyph name or character
  // map; kBlankGlyph for an outline glyph without contours, kUnreadable when nothing tells.
  // The first lookup of a font keeps a reference to it until Release. Throws std::bad_alloc.
  int Recover(fz_context* ctx, fz_font* font, int gid);

  // Lets go of every font kept; the owner calls it before the object goes.
  void Release(fz_context* ctx);

 private:
  struct FontChars {
    fz_font* font = nullptr;  // kept
    bool mapRead = false;     // byGlyph holds the font's character map read backwards
    std::unordered_map<int, int> byGlyph;
    std::unordered_map<int, int> found;  // every glyph answered so far
  };

  FontChars& EntryOf(fz_context* ctx, fz_font* font);

  std::vector<FontChars> fonts_;
};
