// Letter spacing of a line: an inferred blank whose gap is about as wide as the gaps beside it is
// the line's own spacing between letters, not a word break. The gaps beside a gap are the nearest
// letter spacing the line shows there; the smaller of the two is taken, so a word break between
// a letter-spaced word and a plain one still counts from the plain side. Words are spaced out,
// punctuation is not: a gap beside a mark is a word break (but for a leader's own dots).
#include "engine/capture/letter_spacing.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// Gaps of one letter-spaced run differ by less than this (font sizes): the widths the document
// gives and the font's own advances disagree a little from letter to letter, while a word break
// adds a blank, a quarter of a size or more.
constexpr float kLetterGapSpread = 0.12f;
// The General Punctuation block from its first dash to its last mark (its spaces and format
// characters before and after are left out).
constexpr int kFirstGeneralPunctuation = 0x2010;
constexpr int kLastGeneralPunctuation = 0x205E;

// The letter spacing beside gap i: the smaller of its neighbours, none (0) when it has none.
// Letters that touch or are kerned together (a gap of none or a little less) show no spacing: the
// blank beside them, such as the one after a word of one letter, is a word break. A jump back as
// far as a blank (text set right to left, or drawn over) tells nothing, and nor does the gap after
// a blank the document drew: a letter-spaced word set after one starts right at its end.
float SpacingBeside(const std::vector<PenGap>& gaps, std::size_t i) {
  float spacing = 0;
  bool any = false;
  for (std::size_t j : {i - 1, i + 1}) {
    if (j >= gaps.size()) continue;  // i - 1 wraps past the end at 0
    if (!(gaps[j].sizes > -kInferredBlankJump) || gaps[j].afterDrawnBlank) continue;
    const float beside = std::max(gaps[j].sizes, 0.0f);
    spacing = any ? std::min(spacing, beside) : beside;
    any = true;
  }
  return spacing;
}

// Whether the blank at gap i, taken for letter spacing by the gaps beside it, sits between two
// word breaks as wide as itself (or a break and the line's end): words of one letter ("a C"), not
// a word of two letters spaced out, whose letters would stand closer than the breaks around it.
bool BetweenBreaksAsWide(const std::vector<PenGap>& gaps, const std::vector<char>& letterSpacing,
                         std::size_t i) {
  float narrower = 0;
  bool any = false;
  for (std::size_t j : {i - 1, i + 1}) {
    if (j >= gaps.size()) continue;  // the line's end; i - 1 wraps past it at 0
    if (!gaps[j].inferredBlank || letterSpacing[j]) return false;
    narrower = any ? std::min(narrower, gaps[j].sizes) : gaps[j].sizes;
    any = true;
  }
  return any && narrower - gaps[i].sizes < kLetterGapSpread;
}

// For each inferred blank of the line, in order, whether it stands for letter spacing.
std::vector<bool> LetterSpacingBlanks(const std::vector<PenGap>& gaps) {
  if (std::none_of(gaps.begin(), gaps.end(), [](const PenGap& gap) { return gap.inferredBlank; }))
    return {};
  // By gap: whether its blank is taken for letter spacing by the gaps beside it.
  std::vector<char> letterSpacing(gaps.size(), 0);
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    if (!gaps[i].inferredBlank) continue;
    const float spacing = SpacingBeside(gaps, i);
    // A blank the pen left going back (a line set right to left) is no letter spacing.
    const bool forward = gaps[i].sizes > 0;
    letterSpacing[i] = forward && !gaps[i].besidePunctuation && !gaps[i].wholeCell && spacing > 0 &&
                       gaps[i].sizes - spacing < kLetterGapSpread;
  }
  std::vector<bool> drop;
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    if (!gaps[i].inferredBlank) continue;
    drop.push_back(letterSpacing[i] && !BetweenBreaksAsWide(gaps, letterSpacing, i));
  }
  return drop;
}

bool SameMatrix(const TextSpan& a, const TextSpan& b) {
  return std::equal(std::begin(a.matrix), std::end(a.matrix), std::begin(b.matrix));
}

// Two word spans that one span could hold: the same text item, style, matrix and visibility.
bool Joinable(const TextSpan& a, const TextSpan& b) {
  return a.number >= 0 && b.number >= 0 && a.ordinal == b.ordinal && a.style == b.style &&
         a.suppress == b.suppress && SameMatrix(a, b);
}

void Renumber(TextPage& page, TextLine& line) {
  int next = -1;
  for (TextSpan& span : line.spans) {
    if (span.number < 0) continue;
    if (next < 0) next = span.number;
    span.number = next++;
  }
  if (next >= 0) page.spanCounter = next;
}

bool IsPunctuationMark(int c) {
  const bool basicLatin = c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') &&
                          !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z');
  return basicLatin || (c >= kFirstGeneralPunctuation && c <= kLastGeneralPunctuation);
}

// The marks a leader repeats to lead the eye along a line: dots, middle dots, dashes, underscores.
bool IsLeaderMark(int c) {
  return c == '.' || c == '-' || c == '_' || c == 0x00B7 || c == 0x2024 || c == 0x2026;
}

}  // namespace

bool GapBesidePunctuation(int before, int after) {
  if (before == after && IsLeaderMark(before)) return false;
  return IsPunctuationMark(before) || IsPunctuationMark(after);
}

void DropLetterSpacingBlanks(TextPage& page, TextLine& line, const std::vector<PenGap>& gaps) {
  const std::vector<bool> drop = LetterSpacingBlanks(gaps);
  if (std::find(drop.begin(), drop.end(), true) == drop.end()) return;
  std::pmr::vector<TextSpan> kept(line.spans.get_allocator());
  kept.reserve(line.spans.size());
  std::size_t blank = 0;
  bool joinNext = false;
  for (TextSpan& span : line.spans) {
    if (span.inferred) {
      const bool letterSpacing = blank < drop.size() && drop[blank];
      ++blank;
      if (letterSpacing) {
        joinNext = true;
        continue;
      }
    }
    if (joinNext && !kept.empty() && Joinable(kept.back(), span)) {
      TextSpan& into = kept.back();
      into.chars.insert(into.chars.end(), span.chars.begin(), span.chars.end());
      into.box.Include(span.box);
    } else {
      kept.push_back(std::move(span));
    }
    joinNext = false;
  }
  line.spans = std::move(kept);
  Renumber(page, line);
}
