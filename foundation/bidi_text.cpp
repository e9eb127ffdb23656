// Visual to logical order with the Unicode bidirectional algorithm. Laying out a logical string
// reverses its right-to-left runs (and the left-to-right runs nested in them) level by level;
// running that same reordering on the visual string undoes it, so the algorithm's own
// resolution of levels, given the paragraph's direction, gives back the logical order. The
// characters of a right-to-left run are mirrored on the way, as a display would mirror them.
//
// Producers differ in which character they give a mirrored glyph: most give the glyph's own
// shape (")" for the bracket drawn as ")"), others the character as read (the "(" that a right-
// to-left line draws as ")"). Left to right on the page a bracket pair always looks "( )"; a pair
// that reads ") (" in the visual text therefore names its characters as read, and is turned to
// the shapes first, so that the mirroring gives each back once and not twice.
#include "foundation/bidi_text.h"

#include <fribidi.h>

#include <iterator>

namespace {

FriBidiCharType TypeOf(char32_t c) { return fribidi_get_bidi_type(static_cast<FriBidiChar>(c)); }

struct Bracket {
  FriBidiStrIndex at = 0;
  FriBidiBracketType id = 0;
};

// Pairs brackets that look the right way round ("(" before ")"), each closing one with the
// nearest open one of its kind, and leaves the rest in `openers` and `closers`, left to right.
void SplitUnpairedBrackets(const std::vector<FriBidiChar>& text, std::vector<Bracket>& openers,
                           std::vector<Bracket>& closers) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const FriBidiBracketType type = fribidi_get_bracket(text[i]);
    const FriBidiBracketType id = FRIBIDI_BRACKET_ID(type);
    if (id == FRIBIDI_NO_BRACKET) continue;
    const auto at = static_cast<FriBidiStrIndex>(i);
    if (FRIBIDI_IS_BRACKET_OPEN(type)) {
      openers.push_back({at, id});
      continue;
    }
    auto match = openers.rbegin();
    while (match != openers.rend() && match->id != id) ++match;
    if (match == openers.rend()) {
      closers.push_back({at, id});
    } else {
      openers.erase(std::next(match).base());
    }
  }
}

// Turns every pair that reads the wrong way round (a closing bracket left of an opening one of
// its kind, none of their kind unpaired between) into the shapes the page shows.
void ShowInvertedBracketPairs(std::vector<FriBidiChar>& text) {
  std::vector<Bracket> openers;
  std::vector<Bracket> closers;
  SplitUnpairedBrackets(text, openers, closers);
  if (openers.empty() || closers.empty()) return;
  std::vector<Bracket> waiting;  // unpaired closing brackets met so far, left to right
  std::size_t nextCloser = 0;
  for (const Bracket& opener : openers) {
    while (nextCloser < closers.size() && closers[nextCloser].at < opener.at) {
      waiting.push_back(closers[nextCloser++]);
    }
    auto match = waiting.rbegin();
    while (match != waiting.rend() && match->id != opener.id) ++match;
    if (match == waiting.rend()) continue;
    fribidi_get_mirror_char(text[opener.at], &text[opener.at]);
    fribidi_get_mirror_char(text[match->at], &text[match->at]);
    waiting.erase(std::next(match).base());
  }
}

}  // namespace

bool IsStrongRightToLeftFromHebrew(char32_t c) {
  if (c < kFirstRightToLeftCharacter) return false;
  const FriBidiCharType type = TypeOf(c);
  return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

bool IsStrongLeftToRight(char32_t c) { return TypeOf(c) == FRIBIDI_TYPE_LTR; }

bool IsNonSpacingMark(char32_t c) { return TypeOf(c) == FRIBIDI_TYPE_NSM; }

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
  ShowInvertedBracketPairs(text);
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
