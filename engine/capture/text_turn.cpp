// Counts the glyphs of the display list by the turn that brings them upright on the shown page,
// read from the map of their glyph space to the page: its first column is the writing direction,
// its second the glyphs' up.
#include "engine/capture/text_turn.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/capture/display_list.h"

namespace {

// How far a line may lean from level or from upright (tangent of 10 degrees) and still read as
// turned, as the word extraction's tolerance for vertical text.
constexpr float kLevelSlope = 0.176f;
// The share of a page's glyphs that must need one turn before the page is turned: more than
// half, so that a page with a few labels drawn upside down or up its margin keeps its upright
// text as it is.
constexpr double kTurnedShare = 0.5;
// A quarter turn changes the page's shape, so it takes a body of text: at least this many glyphs
// (a third of a page of text, a table of a few hundred words). A margin note, a chart's turned
// labels or a small table set sideways on a page with little else keep the page as it is (the
// table passes read such a table upright on its own).
constexpr std::uint64_t kLeastQuarterTurnGlyphs = 500;
constexpr std::size_t kTurnCount = 4;

std::size_t TurnIndex(UprightTurn turn) { return static_cast<std::size_t>(turn); }

// The turn of the glyphs of a span drawn with `ctm`. Horizontal writing only: vertical writing
// stacks upright glyphs down the page.
UprightTurn SpanTurn(const fz_text_span& span, fz_matrix ctm) {
  if (span.wmode != 0) return UprightTurn::kNone;
  const fz_matrix m = fz_concat(span.trm, ctm);
  return TurnOfGlyphs(m.a, m.b, m.c, m.d);
}

bool PaintsText(DisplayItemKind kind) {
  return kind == DisplayItemKind::FillText || kind == DisplayItemKind::StrokeText ||
         kind == DisplayItemKind::ClipText || kind == DisplayItemKind::ClipStrokeText;
}

}  // namespace

int TurnDegrees(UprightTurn turn) {
  switch (turn) {
    case UprightTurn::kQuarterRight: return 90;
    case UprightTurn::kHalf: return 180;
    case UprightTurn::kQuarterLeft: return 270;
    case UprightTurn::kNone: break;
  }
  return 0;
}

bool GlyphsReadUpsideDown(float a, float b, float d) {
  return a < 0 && d > 0 && std::fabs(b) <= kLevelSlope * -a;
}

UprightTurn TurnOfGlyphs(float a, float b, float c, float d) {
  if (GlyphsReadUpsideDown(a, b, d)) return UprightTurn::kHalf;
  // Up the page (y falls along the baseline) with the glyphs' up to the left (x falls), or down
  // it with their up to the right.
  if (b < 0 && c < 0 && std::fabs(a) <= kLevelSlope * -b) return UprightTurn::kQuarterRight;
  if (b > 0 && c > 0 && std::fabs(a) <= kLevelSlope * b) return UprightTurn::kQuarterLeft;
  return UprightTurn::kNone;
}

UprightTurn MostTextTurn(const DisplayItemList& list) {
  std::uint64_t all = 0;
  std::array<std::uint64_t, kTurnCount> byTurn{};
  for (const DisplayItem& item : list.items) {
    if (!PaintsText(item.kind) || item.text == nullptr) continue;
    for (const fz_text_span* span = item.text->head; span != nullptr; span = span->next) {
      if (span->len <= 0) continue;
      const auto glyphs = static_cast<std::uint64_t>(span->len);
      all += glyphs;
      byTurn[TurnIndex(SpanTurn(*span, item.ctm))] += glyphs;
    }
  }
  for (UprightTurn turn :
       {UprightTurn::kQuarterRight, UprightTurn::kHalf, UprightTurn::kQuarterLeft}) {
    const std::uint64_t turned = byTurn[TurnIndex(turn)];
    if (!(static_cast<double>(turned) > kTurnedShare * static_cast<double>(all))) continue;
    if (turn != UprightTurn::kHalf && turned < kLeastQuarterTurnGlyphs) continue;
    return turn;
  }
  return UprightTurn::kNone;
}

fz_matrix TurnWithin(fz_rect bounds, UprightTurn turn) {
  switch (turn) {
    case UprightTurn::kHalf:
      return fz_make_matrix(-1, 0, 0, -1, bounds.x0 + bounds.x1, bounds.y0 + bounds.y1);
    case UprightTurn::kQuarterRight:
      // x' = x0 + (y1 - y), y' = y0 + (x - x0): the left side becomes the top.
      return fz_make_matrix(0, 1, -1, 0, bounds.x0 + bounds.y1, bounds.y0 - bounds.x0);
    case UprightTurn::kQuarterLeft:
      // x' = x0 + (y - y0), y' = y0 + (x1 - x): the right side becomes the top.
      return fz_make_matrix(0, -1, 1, 0, bounds.x0 - bounds.y0, bounds.y0 + bounds.x1);
    case UprightTurn::kNone: break;
  }
  return fz_identity;
}
