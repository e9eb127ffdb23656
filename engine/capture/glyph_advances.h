#pragma once
// Glyph advances of the fonts one text pass meets, looked up once per font, writing mode and
// glyph. Asking the font library for an advance sets the face's size and may load the whole
// glyph (a font without a quick advance table, or a broken one, allocates on every call), and a
// page shows the same few glyphs thousands of times.
#include <mupdf/fitz.h>

#include <array>
#include <memory>
#include <vector>

class GlyphAdvanceCache {
  struct FontAdvances;

 public:
  GlyphAdvanceCache() = default;
  GlyphAdvanceCache(const GlyphAdvanceCache&) = delete;
  GlyphAdvanceCache& operator=(const GlyphAdvanceCache&) = delete;
  ~GlyphAdvanceCache() = default;

  // The advance of glyph `gid` of `font` in text space (em = 1), as the font library gives it
  // (0 when it cannot). The first lookup of a font keeps a reference to it, so that the font
  // stays alive, and its address names it, until Release.
  float Advance(fz_context* ctx, fz_font* font, int gid, int wmode);

  // The advances of one font in one writing mode: the glyphs of a span share both, so the span
  // finds its font's entry once (at its first glyph in range) rather than at every glyph.
  class OfFont {
   public:
    OfFont(GlyphAdvanceCache& cache, fz_font* font, int wmode)
        : cache_(cache), font_(font), wmode_(wmode) {}
    // What the cache's Advance gives for glyph `gid` of the font.
    float Advance(fz_context* ctx, int gid);

   private:
    GlyphAdvanceCache& cache_;
    fz_font* font_;
    int wmode_;
    // The font's entry in the cache, found at the first glyph in range. It points into the
    // cache's entries, so no other font is looked up in the cache while this is in use.
    FontAdvances* entry_ = nullptr;
  };

  // Lets go of every font kept (the advances go with them). The owner calls it before the cache
  // goes: without a context the fonts cannot be let go of.
  void Release(fz_context* ctx);

 private:
  // Glyphs are stored in blocks of this many, made when a glyph of the block is first asked
  // for: a page uses few glyphs of a large font.
  static constexpr int kBlockGlyphs = 256;
  // Font formats number their glyphs in 16 bits; a larger number (a broken file) is measured
  // each time rather than given room.
  static constexpr int kMostGlyphs = 65536;
  using Block = std::array<float, kBlockGlyphs>;

  struct FontAdvances {
    fz_font* font = nullptr;  // kept
    int wmode = 0;
    std::vector<std::unique_ptr<Block>> blocks;
  };

  FontAdvances* EntryOf(fz_context* ctx, fz_font* font, int wmode);
  // The advance of glyph `gid` (in range) of the entry's font, measured at its first lookup.
  static float CachedAdvance(fz_context* ctx, FontAdvances& entry, int gid);

  std::vector<FontAdvances> fonts_;
  std::size_t last_ = 0;  // the entry found last: spans of one font follow each other
};

// The advance as the font library measures it, without a cache.
float MeasureGlyphAdvance(fz_context* ctx, fz_font* font, int gid, int wmode);
