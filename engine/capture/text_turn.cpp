// Counts the glyphs of the display list by the way their lines read on the shown page: a glyph's
// writing direction and its up direction in page space (y downwards) say whether it stands upright,
// upside down or otherwise.
#include "engine/capture/text_turn.h"

#include <cmath>
#include <cstdint>

#include "engine/capture/display_list.h"

namespace {

// How far a line may lean from level (tangent of 10 degrees) and still count as upright or upside
// down, as the word extraction's own tolerance for vertical text.
constexpr float kLevelSlope = 0.176f;
// The share of a page's glyphs that must read upside down before the page is turned: more than
// half, so that a page with a few labels drawn upside down keeps its upright text reading forwards.
constexpr double kUpsideDownShare = 0.5;

enum class GlyphTurn { kUpright, kUpsideDown, kOther };

bool Level(fz_point v) { return std::fabs(v.y) <= kLevelSlope * std::fabs(v.x); }
bool Plumb(fz_point v) { return std::fabs(v.x) <= kLevelSlope * std::fabs(v.y); }

// The turn of a span's glyphs drawn with `ctm`. Horizontal writing only: the writing direction is
// the text matrix's first column, the glyph's up its second (page space has y downwards).
GlyphTurn TurnOfSpan(const fz_text_span& span, fz_matrix ctm) {
  if (span.wmode != 0) return GlyphTurn::kOther;
  const fz_point along = fz_transform_vector(fz_make_point(span.trm.a, span.trm.b), ctm);
  const fz_point up = fz_transform_vector(fz_make_point(span.trm.c, span.trm.d), ctm);
  if (!Level(along) || !Plumb(up)) return GlyphTurn::kOther;
  if (along.x > 0 && up.y < 0) return GlyphTurn::kUpright;
  if (along.x < 0 && up.y > 0) return GlyphTurn::kUpsideDown;
  return GlyphTurn::kOther;  // mirrored
}

bool PaintsText(DisplayItemKind kind) {
  return kind == DisplayItemKind::FillText || kind == DisplayItemKind::StrokeText ||
         kind == DisplayItemKind::ClipText || kind == DisplayItemKind::ClipStrokeText;
}

}  // namespace

bool MostTextUpsideDown(const DisplayItemList& list) {
  std::uint64_t all = 0, upsideDown = 0;
  for (const DisplayItem& item : list.items) {
    if (!PaintsText(item.kind) || item.text == nullptr) continue;
    for (const fz_text_span* span = item.text->head; span != nullptr; span = span->next) {
      if (span->len <= 0) continue;
      const auto glyphs = static_cast<std::uint64_t>(span->len);
      all += glyphs;
      if (TurnOfSpan(*span, item.ctm) == GlyphTurn::kUpsideDown) upsideDown += glyphs;
    }
  }
  return all > 0 && static_cast<double>(upsideDown) > kUpsideDownShare * static_cast<double>(all);
}

fz_matrix HalfTurnWithin(fz_rect bounds) {
  return fz_make_matrix(-1, 0, 0, -1, bounds.x0 + bounds.x1, bounds.y0 + bounds.y1);
}
