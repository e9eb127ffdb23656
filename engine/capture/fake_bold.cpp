// Text made bold by filling it and then stroking the same glyphs at the same places.
#include <cmath>
#include <cstring>

#include "engine/capture/display_list.h"

namespace {

// The stroke copy's glyphs sit within this distance (text space) of the fill's.
constexpr float kSameGlyphPlace = 1;

int GlyphCount(const fz_text* text) {
  int n = 0;
  for (const fz_text_span* span = text->head; span; span = span->next) n += span->len;
  return n;
}

// Walks the glyphs of all spans of a text in order.
struct GlyphCursor {
  const fz_text_span* span;
  int index;
  void Skip() {
    while (span && index >= span->len) {
      span = span->next;
      index = 0;
    }
  }
};

}  // namespace

bool IsFakeBoldPair(fz_context* ctx, const fz_text* filled, const fz_text* stroked) {
  if (filled == nullptr || stroked == nullptr) return false;
  if (GlyphCount(filled) != GlyphCount(stroked)) return false;
  GlyphCursor a{filled->head, 0};
  GlyphCursor b{stroked->head, 0};
  for (a.Skip(), b.Skip(); a.span && b.span; ++a.index, ++b.index, a.Skip(), b.Skip()) {
    if (a.span->font != b.span->font &&
        std::strcmp(fz_font_name(ctx, a.span->font), fz_font_name(ctx, b.span->font)) != 0) {
      return false;
    }
    const fz_text_item& ga = a.span->items[a.index];
    const fz_text_item& gb = b.span->items[b.index];
    if (ga.gid != gb.gid || ga.ucs != gb.ucs) return false;
    if (std::fabs(ga.x - gb.x) > kSameGlyphPlace || std::fabs(ga.y - gb.y) > kSameGlyphPlace)
      return false;
  }
  return true;
}
