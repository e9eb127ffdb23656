// Line fitting: the output fonts rarely measure a line as wide as the PDF painted it. The
// difference is spread over the characters (spacing) and the blanks (extra width) of each word,
// or, for Word, partly taken up by a horizontal scale when the font is known not to match. Every
// value is cut to the units it is stored in, and the rounding is carried on to the next word so
// that the line's end stays where the PDF has it.
#include "layout/flow/line_fitting.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/kerned_runs.h"
#include "layout/flow/list_markers.h"
#include "model/run_joining.h"

using flow::kBlankShare;
using flow::kLineEndSlack;
using flow::kLineSlack;
using flow::kSpacingStep;
using flow::SafeRatio;
using flow::TruncPercent;
using flow::TruncTo20th;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Rounding carried past half a spacing step per character is corrected on the word at once.
constexpr float kCarryPerChar = kSpacingStep / 2;
// The blanks' rounding shortfall beyond a quarter point takes a step off the last blank.
constexpr float kBlankCarryLimit = -0.25f;
// Words this long or longer may be split to place the carried rounding inside them.
constexpr std::size_t kShortestSplitWord = 4;
// A paragraph's last line keeps this much more room at its end than the others.
constexpr float kLastLineExtraSlack = 0.2f;
// A line ending more than this (points) short of its paragraph's right extent is given this much
// more room at its end; one reaching within kLineEndSlack of the extent is given this much less.
constexpr float kShortLineGap = 3;
constexpr float kLineEndAdjustment = 0.3f;

struct Sums {
  float measured = 0;  // the words measured in the output fonts
  float pdf = 0;       // the words' widths in the PDF
  float gaps = 0;      // the PDF gaps after words followed by blanks
  float spaces = 0;    // the measured blanks after those words
  int spaceCount = 0;  // the number of those blanks
  CTextWord* lastSpaced = nullptr;
};

// Measured and PDF widths over all words; gaps, blanks and the last spaced word over all but the
// last. With `letterSpaced`, a letter-spaced word measures with the spacing it keeps.
Sums Collect(std::span<CTextWord* const> words, TextMeasureCallback callback, bool& hasTab,
             bool letterSpaced) {
  Sums s;
  hasTab = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    CTextWord* w = words[i];
    s.measured += MeasureWord(w, callback).width;
    if (letterSpaced) s.measured += OwnLetterSpacing(*w) * static_cast<float>(w->text.size());
    s.pdf += w->rect.width;
    if (i + 1 == words.size()) break;
    if (w->spacesAfter == -1) {
      hasTab = true;
      continue;
    }
    s.gaps += words[i + 1]->rect.x - RightOf(w->rect);
    if (w->spacesAfter >= 1) {
      s.spaces += static_cast<float>(w->spacesAfter) * MeasureSpace(w, callback).width;
      s.spaceCount += w->spacesAfter;
      s.lastSpaced = w;
    }
  }
  return s;
}

struct Ratios {
  float chars = 0;
  float spaces = 0;
};

// Spreads the excess `e` over characters and blanks, or over the blanks only when they can take
// it within kBlankShare of their width.
Ratios SpreadPlain(float e, float measured, float spaces) {
  Ratios r;
  bool both = e > 0 ? e - kBlankShare * spaces > 0 : e + kBlankShare * spaces < 0;
  if (both) {
    r.chars = r.spaces = SafeRatio(e, spaces + measured);
  } else {
    r.spaces = SafeRatio(e, spaces);
  }
  return r;
}

// Splits a spaceless run's last word where the carried rounding, spread a step per character
// over its head, is used up: the head takes one step more (or less) than the rest.
void SplitForCarry(CTextWord* w, float carry, float charRatio, const SplittableLine& line,
                   TextMeasureCallback callback) {
  float step = kSpacingStep;
  auto pieces = [&carry](float s) {
    return 1 + static_cast<std::size_t>(std::min(std::fabs(carry) / s, 1.0e6f));
  };
  std::size_t z = pieces(step);
  while (z >= w->text.size() - 1) {
    step += kSpacingStep;
    z = pieces(step);
  }
  CTextWord* head = SplitWordAt(line.arena, z, callback, w);
  head->charSpacing += charRatio > 0 ? step : -step;
  line.line.words.insert(std::find(line.line.words.begin(), line.line.words.end(), w), head);
}

// A stand-in face narrower than the document's by no more than this share of the document's
// width is close enough to keep its own letters; further off, lines would break elsewhere than
// the source's.
constexpr float kStandInWidthTolerance = 0.03f;

// Kerning takes at most about this share of a line's width at text sizes (under 1 % on the
// office faces): a kerned line in the document's own face measuring wider than painted by no
// more than this is short by the kerning the measure leaves out, not by spacing of its own.
constexpr float kKerningShareOfLine = 0.02f;
// How much wider (a share of its painted width) a line in the document's own face may measure
// than it was painted, by the document's widths rounded to thousandths of an em and pairs it
// kerned, and still count as painted at its natural width.
constexpr float kOwnFaceWidthNoise = 0.005f;

// Whether every word of the line's text (a list item's bullet aside) is in a face of `origin`.
bool TextIsInFaceOf(std::span<CTextWord* const> words, FaceOrigin origin) {
  const auto text = std::find(words.begin(), words.end(), TextFontWord(words));
  return std::all_of(text, words.end(),
                     [origin](const CTextWord* w) { return w->format.faceOrigin == origin; });
}

// Whether the page's text was set with pair kerning (the words are marked alike).
bool IsKerned(std::span<CTextWord* const> words) {
  return std::all_of(words.begin(), words.end(), [](const CTextWord* w) { return w->kerned; });
}

// Whether a line keeps its natural width (a list item's bullet aside); `room` is the document's
// width (`documentWidth`) less the measured one, `endingBlank` the blank that ends the line
// (counted in the measured width). A line that measures wider than the document's is brought
// in, so that it cannot wrap. A line in the document's own face measures as the document
// painted it and otherwise needs no fitting. On a kerned page of a Word-like document (its
// writers ask the reader to kern such text; slide text boxes kern large text only) it keeps its
// natural width even when its text (the ending blank aside: a reader lets it hang past the edge
// at a break) measures up to kKerningShareOfLine wider, since the reader kerns it as the
// document was kerned: condensing its blanks instead would cut the line into runs the reader
// cannot kern across, move every word by what the measure leaves out, and could break the line
// earlier than the document did.
// A line in its own face that measures wider only by the noise of the document's widths keeps
// its natural width too where the reader has room for it past the line's end (a cell's text):
// condensing it would move its letters by the room kept at a line's end, not by what it measures.
// A stand-in face (one chosen by the kind of a font the output does not know) has widths of its
// own: a line in it that falls short by at most kStandInWidthTolerance is left alone, one further
// off is brought out to the document's width so that it breaks where the document's did.
// Where the line's text is one kerned run and measures, shaped as the reader sets it, within the
// reader's rounding of the document's width, it keeps its natural width whatever its share: a
// short line with a strong pair ("r." and the like) would otherwise be condensed by the kerning
// the reader then takes off again.
bool KeepsNaturalWidth(std::span<CTextWord* const> words, float documentWidth, float room,
                       float endingBlank, float spareRoom, FlowTarget target,
                       TextMeasureCallback callback) {
  if (words.empty()) return false;
  if (TextIsInFaceOf(words, FaceOrigin::kDocument)) {
    if (room >= 0) return true;
    if (-room <= kOwnFaceWidthNoise * documentWidth && -room + kLineEndSlack <= spareRoom)
      return true;
    if (target != FlowTarget::kWord || !IsKerned(words)) return false;
    if (room + endingBlank >= -kKerningShareOfLine * documentWidth) return true;
    const float shaped = ShapedRunWidth(words, callback);
    return shaped > 0 && shaped <= documentWidth + kShapedWidthRounding;
  }
  if (room < 0) return false;
  return TextIsInFaceOf(words, FaceOrigin::kStandIn) &&
         room <= kStandInWidthTolerance * documentWidth;
}

}  // namespace

void SpreadExcess(std::span<CTextWord* const> words, const ExcessSpread& d,
                  const SplittableLine* line, TextMeasureCallback callback) {
  const Ratios r{d.charRatio, d.spaceRatio};
  // Letter-spaced words keep their own spacing; what is spread over the characters adds to it.
  if (d.keepsLetterSpacing) {
    for (CTextWord* w : words) w->charSpacing = OwnLetterSpacing(*w);
  }
  // A difference that the last run of blanks can take within its share goes there alone.
  if (r.spaces != 0 && r.chars == 0 && d.spaceCount >= 1 && d.lastSpaced) {
    CTextWord* q = nullptr;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
      if ((*it)->spacesAfter >= 1) {
        q = *it;
        break;
      }
    }
    float total = d.blankTotal * r.spaces;
    if (q && kBlankShare * static_cast<float>(q->spacesAfter) * MeasureSpace(q, callback).width >=
                 std::fabs(total)) {
      for (CTextWord* w : words) w->scalePercent = w->scalePercentAlt = d.scale;
      float adjust = TruncTo20th(total / static_cast<float>(d.lastSpaced->spacesAfter));
      if (r.spaces < 0) adjust -= d.singleBlankShrink;
      d.lastSpaced->spaceAdjust = adjust;
      return;
    }
  }

  float carry = 0;
  std::vector<CTextWord*> run(words.begin(), words.end());
  for (std::size_t i = 0; i < run.size(); ++i) {
    CTextWord* w = run[i];
    w->scalePercent = w->scalePercentAlt = d.scale;
    if (r.chars == 0) continue;
    float n = static_cast<float>(std::max<std::size_t>(w->text.size(), 1));
    float mw = MeasureWord(w, callback).width;
    const float spread = TruncTo20th((mw * r.chars + carry) / n);
    w->charSpacing = (d.keepsLetterSpacing ? w->charSpacing : 0.0f) + spread;
    carry += r.chars * mw - n * spread;
    bool last = i + 1 == run.size();
    if (last && d.spaceCount == 0 && d.lastWord != LastWordCarry::kLikeOthers) {
      if (d.lastWord == LastWordCarry::kShrink) {
        if (r.chars < 0) w->charSpacing -= kSpacingStep;
      } else if (w->text.size() >= kShortestSplitWord && line) {
        SplitForCarry(w, carry, r.chars, *line, callback);
      } else if (r.chars < 0) {
        w->charSpacing -= kSpacingStep;
      }
    } else if (std::fabs(carry) > kCarryPerChar * n && (r.chars < 0 || d.correctGrowth)) {
      float step = r.chars > 0 ? kSpacingStep : -kSpacingStep;
      w->charSpacing += step;
      carry -= step * n;
    }
  }

  if (r.spaces == 0) return;
  float spaceCarry = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    CTextWord* w = words[i];
    if (w->spacesAfter < 1) continue;
    float n = static_cast<float>(w->spacesAfter);
    float sp = MeasureSpace(w, callback).width;
    float raw =
        (n * sp * r.spaces + SafeRatio(carry, static_cast<float>(d.spaceCount)) * n + spaceCarry) /
        n;
    w->spaceAdjust = TruncTo20th(raw);
    // `raw` already holds the carry so far: what is left over is this word's blanks' rounding.
    spaceCarry = n * (raw - w->spaceAdjust);
  }
  if (d.lastSpaced && r.spaces < 0 && (!d.lastBlankNeedsCarry || spaceCarry < kBlankCarryLimit)) {
    d.lastSpaced->spaceAdjust -= kSpacingStep;
  }
}

float GapExcessRatio(const CTextLine* line, float width, const CTextWord* word) {
  const LineWords words = WordsOf(line);
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == word)
      return SafeRatio(words[i + 1]->rect.x - RightOf(word->rect) - width, width);
  }
  return 0;
}

CTextWord* SplitWordAt(nsPDFData::NodeArena& arena, std::size_t index, TextMeasureCallback callback,
                       CTextWord* word) {
  CTextWord* head = arena.Make<CTextWord>();
  head->rect = word->rect;
  head->CopyLookFrom(*word);
  head->spacesAfter = 0;
  head->tabPosition = 0;
  index = std::min(index, word->text.size());
  head->AppendChars(*word, 0, index);
  word->EraseChars(0, index);
  // Each piece covers its own characters.
  if (!head->charRects.empty()) {
    head->rect.width = RightOf(head->charRects.back()) - head->rect.x;
    float right = RightOf(word->rect);
    word->rect.x = RightOf(head->rect);
    word->rect.width = right - word->rect.x;
  }
  for (CTextWord* w : {head, word}) {
    w->measuredWidth = w->measuredHeight = 0;
    w->spaceWidth = w->spaceHeight = 0;
    MeasureWord(w, callback);
    MeasureSpace(w, callback);
  }
  return head;
}

void SpreadTabSegment(std::span<CTextWord* const> words, int scale, SegmentPlace place,
                      bool letterSpaced, TextMeasureCallback callback) {
  if (words.empty()) return;
  bool hasTab = false;
  Sums s = Collect(words, callback, hasTab, letterSpaced);
  float e = s.gaps + s.pdf - (s.spaces + s.measured) -
            (place == SegmentPlace::kLineEnd ? kLineEndSlack : 0.0f);
  ExcessSpread d;
  d.scale = scale;
  if (scale == 100) {
    Ratios ratios = SpreadPlain(e, s.measured, s.spaces);
    d.charRatio = ratios.chars;
    d.spaceRatio = ratios.spaces;
  } else {
    float e2 = e - (s.spaces + s.measured) * static_cast<float>(scale - 100) / 100;
    if (s.spaceCount == 0) {
      d.charRatio = SafeRatio(e2, s.measured);
    } else {
      d.spaceRatio = SafeRatio(e2, s.spaces);
    }
  }
  d.blankTotal = s.spaces;
  d.spaceCount = s.spaceCount;
  d.lastSpaced = s.lastSpaced;
  d.singleBlankShrink = kSpacingStep;
  d.lastWord = LastWordCarry::kShrink;
  d.lastBlankNeedsCarry = true;
  d.keepsLetterSpacing = letterSpaced;
  SpreadExcess(words, d, nullptr, callback);
}

void FitLineToWidth(nsPDFData::NodeArena& arena, float lineRight, CTextLine* line, bool isLastLine,
                    MismatchFonts& fonts, float originX, TextMeasureCallback callback,
                    bool nextTakesBlank, float adjustment, FlowTarget target, LineRoom room,
                    float spareRoom) {
  if (IsTable(line)) return;
  const LineWords words = WordsOf(line);
  if (words.empty()) return;
  // Letter spacing is given back as character spacing, never as a scale: the letters keep their
  // shapes, and the line is fitted whatever face it is set in.
  const bool letterSpaced = HoldsLetterSpacedWord(words);
  bool hasTab = false;
  Sums s = Collect(words, callback, hasTab, letterSpaced);

  CTextWord* last = words.back();
  float trailing = 0;
  if (!isLastLine && nextTakesBlank && !last->text.empty() && !IsCjkChar(last->text.back())) {
    last->spacesAfter = 1;
    trailing = MeasureSpace(last, callback).width;
    s.spaces += trailing;
  } else {
    last->spacesAfter = 0;
  }
  s.gaps += lineRight - RightOf(last->rect);

  bool mismatched =
      !letterSpaced &&
      (line->widthMismatch || (line->uniformFont && IsMismatchFont(fonts, TextFontWord(words))));
  bool useScale = target == FlowTarget::kWord && mismatched;
  float width = line->rect.width;
  if (s.gaps + s.pdf > width) s.pdf = width - s.gaps;
  float w = kLineSlack + (isLastLine ? kLastLineExtraSlack : 0.0f) - adjustment;
  float c = s.gaps + s.pdf;
  float f = s.spaces + s.measured;
  float e = c - f - w;
  float blanks = s.spaces - trailing;
  if (!(f > 0)) useScale = false;  // nothing measured: no proportion to scale by
  const bool natural =
      !letterSpaced && KeepsNaturalWidth(words, c, c - f, trailing, spareRoom, target, callback);

  ExcessSpread d;
  // A justified line in a stand-in face is widened in its blanks to end where the document's
  // did; one in the document's own face already breaks where the document's did, and the
  // reader's justification alone spreads it.
  const bool widenBlanks = room == LineRoom::kBlanksOnly && !letterSpaced && e > 0 && blanks > 0 &&
                           !hasTab && !TextIsInFaceOf(words, FaceOrigin::kDocument);
  if (widenBlanks) {
    d.spaceRatio = SafeRatio(e, blanks);
  } else if (useScale) {
    if (e > 0) {
      d.scale = TruncPercent((c - w) / f);
    } else {
      d.scale = std::clamp(1 + TruncPercent((c - w) / f), 1, 100);
    }
    float e2 = c - f * static_cast<float>(d.scale) / 100 - w;
    if (s.spaceCount == 0) {
      d.charRatio = SafeRatio(e2, s.measured);
    } else {
      d.spaceRatio = SafeRatio(e2, blanks);
    }
  } else if (s.spaceCount == 1 && s.lastSpaced && s.lastSpaced != last) {
    float r = GapExcessRatio(line, s.spaces, s.lastSpaced);
    d.spaceRatio = r;
    d.charRatio = SafeRatio(e - r * s.spaces, s.measured);
  } else {
    Ratios ratios = SpreadPlain(e, s.measured, blanks);
    d.charRatio = ratios.chars;
    d.spaceRatio = ratios.spaces;
  }

  if (hasTab) {
    std::vector<CTextWord*> segment;
    for (std::size_t i = 0; i < words.size(); ++i) {
      segment.push_back(words[i]);
      bool lastWord = i + 1 == words.size();
      if (words[i]->spacesAfter == -1 && !lastWord) {
        words[i]->tabPosition -= originX;
        if (!natural)
          SpreadTabSegment(segment, d.scale, SegmentPlace::kInside, letterSpaced, callback);
        segment.clear();
      }
    }
    if (!natural)
      SpreadTabSegment(segment, d.scale, SegmentPlace::kLineEnd, letterSpaced, callback);
    return;
  }
  if (natural && !widenBlanks) return;

  d.blankTotal = blanks;
  d.spaceCount = s.spaceCount;
  d.lastSpaced = s.lastSpaced;
  d.keepsLetterSpacing = letterSpaced;
  const SplittableLine home{*line, arena};
  SpreadExcess(words, d, &home, callback);
}

float LineEndAdjustment(float lineRight, float rightExtent) {
  if (lineRight < rightExtent - kShortLineGap) return kLineEndAdjustment;
  if (lineRight > rightExtent - kLineEndSlack) return -kLineEndAdjustment;
  return 0;
}

namespace {

// How much wider than from `lineLeft` to `lineRight` a line of the paragraph could be set in
// `frame` before the reader wraps it: up to the frame's right side for a line set from the left,
// the frame's whole width for one set from the right or centred.
float SpareRoom(const CTextLine& paragraph, TextReach frame, float lineLeft, float lineRight) {
  const bool fromLeft = paragraph.alignment == nsPDFData::kAlignLeft ||
                        paragraph.alignment == nsPDFData::kAlignJustify;
  const float room =
      fromLeft ? frame.right - lineRight : (frame.right - frame.left) - (lineRight - lineLeft);
  return std::max(0.0f, room);
}

}  // namespace

void FitParagraphLines(nsPDFData::NodeArena& arena, CTextLine* paragraph, float originX,
                       float extraAdjustment, MismatchFonts& fonts, TextMeasureCallback callback,
                       FlowTarget target, std::optional<TextReach> frame) {
  // The paragraph's lines are its children but tables; fitting a line changes only its own words.
  const auto isLine = [](const CTextBase* child) { return !IsTable(child); };
  const auto end = paragraph->children.end();
  for (auto at = std::find_if(paragraph->children.begin(), end, isLine); at != end;) {
    const auto next = std::find_if(std::next(at), end, isLine);
    CTextLine* line = static_cast<CTextLine*>(*at);
    bool lastLine = next == end;
    const bool nextTakesBlank =
        !lastLine && !nsPDFData::LinesRunOnUnspaced(LastCharOf(line), FirstCharOf(*next));
    float right = RightOf(line->rect);
    float adjustment = LineEndAdjustment(right, paragraph->rightExtent) + extraAdjustment;
    // A last line that ends with a break is justified by the reader like the lines before it.
    const bool fullJustified =
        paragraph->alignment == nsPDFData::kAlignJustify && (!lastLine || line->endsWithBreak != 0);
    // A justified line's blank that ends it must fit inside the paragraph too: the line is
    // fitted to end, blank included, where its text ends, and the reader's justification
    // widens it back to the indent.
    const LineWords words = WordsOf(line);
    if (fullJustified && !words.empty()) right = std::min(right, RightOf(words.back()->rect));
    const float spareRoom = frame ? SpareRoom(*paragraph, *frame, line->rect.x, right) : 0.0f;
    FitLineToWidth(arena, right, line, lastLine, fonts, originX, callback, nextTakesBlank,
                   adjustment, target,
                   fullJustified ? LineRoom::kBlanksOnly : LineRoom::kLettersAndBlanks, spareRoom);
    at = next;
  }
}
