// Glyph advances of a text pass, kept per font and writing mode in blocks of glyphs. A value not
// yet measured is NaN; the font library's answer, 0 for a failure included, is kept as it is.
#include "engine/capture/glyph_advances.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <limits>

float MeasureGlyphAdvance(fz_context* ctx, fz_font* font, int gid, int wmode) {
  // A face standing in for a font the document could not give (not embedded, or broken) is
  // drawn stretched to the widths the document gives its glyphs: those are its advances. The
  // stand-in's missing glyph stands for every code it lacks and has no width of its own there.
  if (font->flags.ft_stretch && font->width_table != nullptr && wmode == 0 && gid > 0) {
    const int width = gid < font->width_count ? font->width_table[gid] : font->width_default;
    return static_cast<float>(width) / 1000.0f;
  }
  auto* face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
  if (face != nullptr) {
    FT_Fixed advance = 0;
    FT_Int32 flags = FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM;
    if (wmode) flags |= FT_LOAD_VERTICAL_LAYOUT;
    fz_lock(ctx, FZ_LOCK_FREETYPE);
    FT_Set_Char_Size(face, 64, 64, 72, 72);  // an error here leaves the advance as it comes
    const FT_Error error = FT_Get_Advance(face, static_cast<FT_UInt>(gid), flags, &advance);
    fz_unlock(ctx, FZ_LOCK_FREETYPE);
    if (error != 0) return 0;
    return std::fabs(static_cast<float>(advance) / 65536.0f);
  }
  if (font->t3widths != nullptr && gid >= 0 && gid < 256) return font->t3widths[gid];
  return 0;
}

GlyphAdvanceCache::FontAdvances* GlyphAdvanceCache::EntryOf(fz_context* ctx, fz_font* font,
                                                            int wmode) {
  if (last_ < fonts_.size() && fonts_[last_].font == font && fonts_[last_].wmode == wmode) {
    return &fonts_[last_];
  }
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].font == font && fonts_[i].wmode == wmode) {
      last_ = i;
      return &fonts_[i];
    }
  }
  FontAdvances entry;
  entry.wmode = wmode;
  fonts_.push_back(std::move(entry));
  // The reference is taken only once the entry is stored: a push that fails for want of memory
  // must not leave a reference nobody lets go of.
  fonts_.back().font = fz_keep_font(ctx, font);
  last_ = fonts_.size() - 1;
  return &fonts_.back();
}

float GlyphAdvanceCache::CachedAdvance(fz_context* ctx, FontAdvances& entry, int gid) {
  const auto blockIndex = static_cast<std::size_t>(gid / kBlockGlyphs);
  if (blockIndex >= entry.blocks.size()) entry.blocks.resize(blockIndex + 1);
  std::unique_ptr<Block>& block = entry.blocks[blockIndex];
  if (!block) {
    block = std::make_unique<Block>();
    block->fill(std::numeric_limits<float>::quiet_NaN());
  }
  float& advance = (*block)[static_cast<std::size_t>(gid % kBlockGlyphs)];
  if (std::isnan(advance)) advance = MeasureGlyphAdvance(ctx, entry.font, gid, entry.wmode);
  return advance;
}

float GlyphAdvanceCache::Advance(fz_context* ctx, fz_font* font, int gid, int wmode) {
  if (gid < 0 || gid >= kMostGlyphs) return MeasureGlyphAdvance(ctx, font, gid, wmode);
  return CachedAdvance(ctx, *EntryOf(ctx, font, wmode), gid);
}

float GlyphAdvanceCache::OfFont::Advance(fz_context* ctx, int gid) {
  if (gid < 0 || gid >= kMostGlyphs) return MeasureGlyphAdvance(ctx, font_, gid, wmode_);
  if (entry_ == nullptr) entry_ = cache_.EntryOf(ctx, font_, wmode_);
  return CachedAdvance(ctx, *entry_, gid);
}

void GlyphAdvanceCache::Release(fz_context* ctx) {
  for (FontAdvances& entry : fonts_) fz_drop_font(ctx, entry.font);
  fonts_.clear();
  last_ = 0;
}
