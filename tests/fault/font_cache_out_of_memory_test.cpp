// Memory running out at each allocation of a text pass's per-font caches in turn: the cache may
// give up on the lookup, but the references it takes on fonts all go when it lets go, so no font
// outlives its document.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include <mupdf/fitz.h>

#include "engine/capture/glyph_advances.h"
#include "engine/capture/glyph_chars.h"
#include "failing_allocator.h"

namespace {

// A lookup that keeps a reference to the font it first meets, and the release of every font kept.
struct FontCache {
  const char* name;
  std::function<void(fz_context*, fz_font*)> lookUp;
  std::function<void(fz_context*)> release;
};

// The allocations tried in turn; a first lookup of a font makes only a few.
constexpr long kFailurePoints = 12;

TEST(FontCacheOutOfMemory, AFailedFirstLookupLeavesNoReferenceToTheFont) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  ASSERT_NE(ctx, nullptr);
  fz_font* font = nullptr;
  fz_try(ctx) { font = fz_new_base14_font(ctx, "Helvetica"); }
  fz_catch(ctx) { font = nullptr; }
  ASSERT_NE(font, nullptr);
  const int refsBefore = font->refs;

  GlyphAdvanceCache advances;
  GlyphCharRecovery chars;
  const FontCache caches[] = {
      {"advances", [&](fz_context* c, fz_font* f) { advances.Advance(c, f, 36, 0); },
       [&](fz_context* c) { advances.Release(c); }},
      {"characters", [&](fz_context* c, fz_font* f) { chars.Recover(c, f, 36); },
       [&](fz_context* c) { chars.Release(c); }},
  };
  for (const FontCache& cache : caches) {
    for (long failAt = 1; failAt <= kFailurePoints; ++failAt) {
      SCOPED_TRACE(std::string(cache.name) + ", allocation " + std::to_string(failAt));
      FailAllocation(failAt);
      try {
        cache.lookUp(ctx, font);
      } catch (const std::bad_alloc&) {
      }
      StopFailingAllocations();
      cache.release(ctx);
      EXPECT_EQ(font->refs, refsBefore);
    }
  }
  fz_drop_font(ctx, font);
  fz_drop_context(ctx);
}

}  // namespace
