// Visual to logical order with the Unicode bidirectional algorithm. Laying out a logical string
// reverses its right-to-left runs (and the left-to-right runs nested in them) level by level;
// running that same reordering on the visual string undoes it, so the algorithm's own
// resolution of levels, given the paragraph's direction, gives back the logical order. The
// characters of a right-to-left run are mirrored on the way, as a display would mirror them.
#include "foundation/bidi_text.h"

#include <fribidi.h>

namespace {

FriBidiCharType TypeOf(char32_t c) { return fribidi_get_bidi_type(static_cast<FriBidiChar>(c)); }

}  // namespace

bool IsStrongRightToLeftFromHebrew(char32_t c) {
  if (c < kFirstRightToLeftCharacter) return false;
  const FriBidiCharType type = TypeOf(c);
  return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

bool IsStrongLeftToRight(char32_t c) { return TypeOf(c) == FRIBIDI_TYPE_LTR; }

TextDirection DominantDirection(const std::u32string& text) {
  std::size_t rightToLeft = 0;
  std::size_t leftToRight = 0;
  for (char32_t c : text) {
    if (IsStrongRightToLeft(c)) ++rightToLeft;
    if (IsStrongLeftToRight(c)) ++leftToRight;
  }
  return rightToLeft > leftToRight ? TextDirection::kRightToLeft : TextDirection::kLeftToRight;
}

std::vector<LogicalChar> VisualToLogical(const std::u32string& visual, TextDirection paragraph) {
  const auto length = static_cast<FriBidiStrIndex>(visual.size());
  std::vector<LogicalChar> logical;
  if (visual.empty()) return logical;
  std::vector<FriBidiChar> text(visual.begin(), visual.end());
  std::vector<FriBidiCharType> types(visual.size());
  std::vector<FriBidiBracketType> brackets(visual.size());
  std::vector<FriBidiLevel> levels(visual.size());
  std::vector<FriBidiStrIndex> order(visual.size());
  fribidi_get_bidi_types(text.data(), length, types.data());
  fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
  FriBidiParType base =
      paragraph == TextDirection::kRightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  bool resolved = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base,
                                                      levels.data()) != 0;
  if (resolved) fribidi_shape_mirroring(levels.data(), length, text.data());
  for (FriBidiStrIndex i = 0; i < length; ++i) order[i] = i;
  // Without resolved levels (out of memory) the text stays as it stands.
  if (resolved) {
    resolved = fribidi_reorder_line(0, types.data(), length, 0, base, levels.data(), nullptr,
                                    order.data()) != 0;
  }
  logical.reserve(visual.size());
  for (FriBidiStrIndex i = 0; i < length; ++i) {
    const auto source = static_cast<std::size_t>(resolved ? order[i] : i);
    const bool odd = resolved && FRIBIDI_LEVEL_IS_RTL(levels[source]);
    logical.push_back({source, static_cast<char32_t>(text[source]), odd});
  }
  return logical;
}
