// Counts the glyphs of the display list that read upside down on the shown page, by the map of
// their glyph space to the page: its first column is the writing direction, its second the
// glyphs' up.
#include "engine/capture/text_turn.h"

#include <cmath>
#include <cstdint>

#include "engine/capture/display_list.h"

namespace {

// How far a line may lean from level (tangent of 10 degrees) and still read upside down, as the
// word extraction's tolerance for vertical text.
constexpr float kLevelSlope = 0.176f;
// The share of a page's glyphs that must read upside down before the page is turned: more than
// half, so that a page with a few labels drawn upside down keeps its upright text reading forwards.
constexpr double kUpsideDownShare = 0.5;

// Whether the glyphs of a span drawn with `ctm` read upside down. Horizontal writing only.
bool SpanUpsideDown(const fz_text_span& span, fz_matrix ctm) {
  if (span.wmode != 0) return false;
  const fz_matrix m = fz_concat(span.trm, ctm);
  return GlyphsReadUpsideDown(m.a, m.b, m.d);
}

bool PaintsText(DisplayItemKind kind) {
  return kind == DisplayItemKind::FillText || kind == DisplayItemKind::StrokeText ||
         kind == DisplayItemKind::ClipText || kind == DisplayItemKind::ClipStrokeText;
}

}  // namespace

bool GlyphsReadUpsideDown(float a, float b, float d) {
  return a < 0 && d > 0 && std::fabs(b) <= kLevelSlope * -a;
}

bool MostTextUpsideDown(const DisplayItemList& list) {
  std::uint64_t all = 0, upsideDown = 0;
  for (const DisplayItem& item : list.items) {
    if (!PaintsText(item.kind) || item.text == nullptr) continue;
    for (const fz_text_span* span = item.text->head; span != nullptr; span = span->next) {
      if (span->len <= 0) continue;
      const auto glyphs = static_cast<std::uint64_t>(span->len);
      all += glyphs;
      if (SpanUpsideDown(*span, item.ctm)) upsideDown += glyphs;
    }
  }
  return all > 0 && static_cast<double>(upsideDown) > kUpsideDownShare * static_cast<double>(all);
}

fz_matrix HalfTurnWithin(fz_rect bounds) {
  return fz_make_matrix(-1, 0, 0, -1, bounds.x0 + bounds.x1, bounds.y0 + bounds.y1);
}
