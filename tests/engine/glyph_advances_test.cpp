// The text pass's advance cache: the same advances as the font library gives, a reference kept
// on every font looked up until the cache lets go, and glyph numbers out of range measured
// without room made for them.
#include <gtest/gtest.h>

#include <mupdf/fitz.h>

#include "engine/capture/glyph_advances.h"

namespace {

class GlyphAdvances : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    ASSERT_NE(ctx_, nullptr);
    fz_try(ctx_) { font_ = fz_new_base14_font(ctx_, "Helvetica"); }
    fz_catch(ctx_) { font_ = nullptr; }
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    if (font_ != nullptr) fz_drop_font(ctx_, font_);
    fz_drop_context(ctx_);
  }

  fz_context* ctx_ = nullptr;
  fz_font* font_ = nullptr;
};

TEST_F(GlyphAdvances, CachedAdvancesAreTheLibrarysOwn) {
  GlyphAdvanceCache cache;
  const int glyphs = fz_font_ft_face(ctx_, font_) != nullptr ? 300 : 0;
  ASSERT_GT(glyphs, 0);
  bool anyWidth = false;
  for (int pass = 0; pass < 2; ++pass) {
    for (int wmode = 0; wmode <= 1; ++wmode) {
      for (int gid = 0; gid < glyphs; ++gid) {
        const float expected = MeasureGlyphAdvance(ctx_, font_, gid, wmode);
        EXPECT_EQ(cache.Advance(ctx_, font_, gid, wmode), expected) << gid << " " << wmode;
        anyWidth = anyWidth || expected > 0;
      }
    }
  }
  EXPECT_TRUE(anyWidth);
  cache.Release(ctx_);
}

TEST_F(GlyphAdvances, AFontLookedUpStaysKeptUntilRelease) {
  GlyphAdvanceCache cache;
  const int refs = font_->refs;
  cache.Advance(ctx_, font_, 36, 0);
  cache.Advance(ctx_, font_, 37, 0);
  EXPECT_EQ(font_->refs, refs + 1);
  cache.Advance(ctx_, font_, 36, 1);  // another writing mode is another entry
  EXPECT_EQ(font_->refs, refs + 2);
  cache.Release(ctx_);
  EXPECT_EQ(font_->refs, refs);
}

TEST_F(GlyphAdvances, GlyphNumbersBeyondTheFormatsRangeAreMeasuredEachTime) {
  GlyphAdvanceCache cache;
  for (int gid : {65536, 1 << 30}) {
    EXPECT_EQ(cache.Advance(ctx_, font_, gid, 0), MeasureGlyphAdvance(ctx_, font_, gid, 0));
  }
  cache.Release(ctx_);
}

TEST_F(GlyphAdvances, ASpansFontGivesTheCachesAdvances) {
  GlyphAdvanceCache cache;
  GlyphAdvanceCache reference;
  const int refs = font_->refs;
  for (int wmode = 0; wmode <= 1; ++wmode) {
    GlyphAdvanceCache::OfFont span(cache, font_, wmode);
    // Out of range: measured, and no entry (no reference) made for it.
    EXPECT_EQ(span.Advance(ctx_, -1), MeasureGlyphAdvance(ctx_, font_, -1, wmode));
    EXPECT_EQ(span.Advance(ctx_, 65536), MeasureGlyphAdvance(ctx_, font_, 65536, wmode));
    EXPECT_EQ(font_->refs, refs + 2 * wmode);
    for (int gid : {36, 37, 36, 300, 0, 299}) {
      EXPECT_EQ(span.Advance(ctx_, gid), reference.Advance(ctx_, font_, gid, wmode)) << gid;
    }
    EXPECT_EQ(font_->refs, refs + 2 * wmode + 2);  // one each for the two caches
  }
  cache.Release(ctx_);
  reference.Release(ctx_);
  EXPECT_EQ(font_->refs, refs);
}

}  // namespace
