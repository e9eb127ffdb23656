// Measuring in the output fonts through the page's callback, with the results cached in the
// words (every pass measures the same words again), and the item-number ranges by which the
// passes tell the reading order of containers.
#include "layout/flow/flow_measure.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/measure.h"
#include "layout/flow/bullet_faces.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

MeasuredSize MeasureInFormat(const WString& text, const CTextWord* word,
                             TextMeasureCallback callback) {
  MeasuredSize out;
  if (!callback) {
    // Without a measuring function every text measures like an unknown font: its size.
    out.width = word->format.size;
    out.height = word->format.size;
    return out;
  }
  callback(text, word->format.fontName, word->format.size, word->format.bold != 0,
           word->format.italic != 0, out.width, out.height);
  return out;
}

MeasuredSize MeasureWord(CTextWord* word, TextMeasureCallback callback) {
  if (word->measuredWidth > 0) return {word->measuredWidth, word->measuredHeight};
  MeasuredSize m = MeasureInFormat(word->text, word, callback);
  word->measuredWidth = m.width;
  word->measuredHeight = m.height;
  return m;
}

MeasuredSize MeasureSpace(CTextWord* word, TextMeasureCallback callback) {
  if (word->spaceWidth > 0) return {word->spaceWidth, word->spaceHeight};
  MeasuredSize m = MeasureInFormat(u" ", word, callback);
  word->spaceWidth = m.width;
  word->spaceHeight = m.height;
  return m;
}

namespace {

// Word processors lay lines out in whole twips: a single line set in a face's own line spacing
// is that spacing rounded to the nearest twip (Carlito at 11 pt: 13.428 pt measured, 13.45 pt
// set). Left unrounded, the difference adds up down a column and moves its last lines by a
// point or more.
constexpr float kTwipsPerPoint = 20;

float WholeTwips(float points) { return std::round(points * kTwipsPerPoint) / kTwipsPerPoint; }

// Whether the word sets its line's height: a symbol-face bullet is written in its text's face,
// so on a line with text the text alone sets it; a bullet alone on its line keeps its own.
bool SetsLineHeight(const CTextWord* word, bool lineHasText) {
  return word != nullptr && !(lineHasText && IsSymbolFaceBullet(*word));
}

// A line set in several faces: each face's height is its line spacing in whole twips, its
// ascent (line gap included) the part above the baseline rounded to a twip, and its descent the
// rest; the line reaches from the highest ascent to the deepest descent. A bold word in a
// regular line (a taller ascent, and a descent a twip deeper for the regular face's rounding)
// thus makes the line a twip taller than either face's own. 0 where a face's ascent is not
// known.
float MixedFaceLineHeight(const CTextLine& line, bool hasText, TextMeasureCallback callback) {
  float highest = 0;
  float deepest = 0;
  // Words of a face come together: its share is asked for once for each run of them.
  const CTextWord* shareOf = nullptr;
  float share = -1;
  for (CTextBase* b : line.words) {
    CTextWord* w = AsWord(b);
    if (!SetsLineHeight(w, hasText)) continue;
    if (shareOf == nullptr || !SameFace(*shareOf, *w)) {
      if (!TextAscentShare(w->format.fontName.str(), w->format.bold != 0, w->format.italic != 0,
                           share))
        return 0;
      shareOf = w;
    }
    const float spacing = MeasureWord(w, callback).height * kTwipsPerPoint;
    const float ascent = std::round(share * spacing);
    highest = std::max(highest, ascent);
    deepest = std::max(deepest, std::round(spacing) - ascent);
  }
  return (highest + deepest) / kTwipsPerPoint;
}

}  // namespace

bool SameFace(const CTextWord& a, const CTextWord& b) {
  return a.format.size == b.format.size && a.format.bold == b.format.bold &&
         a.format.italic == b.format.italic && a.format.fontName == b.format.fontName;
}

float MeasureLineHeight(CTextBase* line, TextMeasureCallback callback) {
  if (IsTable(line)) return line->rect.height;
  float tallest = -1;
  auto* l = AsLine(line);
  if (!l) return tallest;
  const bool hasText = std::any_of(l->words.begin(), l->words.end(), [](const CTextBase* b) {
    auto* w = AsWord(b);
    return w != nullptr && !IsSymbolFaceBullet(*w);
  });
  const CTextWord* first = nullptr;
  bool severalFaces = false;
  for (CTextBase* b : l->words) {
    auto* w = AsWord(b);
    if (!SetsLineHeight(w, hasText)) continue;
    tallest = std::max(tallest, MeasureWord(w, callback).height);
    if (first == nullptr) first = w;
    severalFaces = severalFaces || !SameFace(*first, *w);
  }
  if (!(tallest > 0) || callback != MeasureTextFor(LineHeightRule::kFontMetrics)) return tallest;
  const float height = WholeTwips(tallest);
  return severalFaces ? std::max(height, MixedFaceLineHeight(*l, hasText, callback)) : height;
}

float LineRiseShare(CTextBase* line, TextMeasureCallback callback, float fallback) {
  auto* l = AsLine(line);
  if (!l || callback != MeasureTextFor(LineHeightRule::kFontMetrics)) return fallback;
  CTextWord* tallest = nullptr;
  float height = -1;
  for (CTextBase* b : l->words) {
    auto* w = AsWord(b);
    if (w == nullptr) continue;
    const float h = MeasureWord(w, callback).height;
    if (h > height) {
      height = h;
      tallest = w;
    }
  }
  float share = fallback;
  if (!tallest || !TextRiseShare(tallest->format.fontName.str(), tallest->format.bold != 0,
                                 tallest->format.italic != 0, share))
    return fallback;
  return share;
}

ItemRange EmptyItemRange() { return {INT_MAX, -1}; }

void FoldItemRange(ItemRange& into, const ItemRange& part) {
  into.lowest = std::min(into.lowest, part.lowest);
  into.highest = std::max(into.highest, part.highest);
}

ItemRange LineItemRange(const CTextBase* line) {
  ItemRange r = EmptyItemRange();
  auto* l = AsLine(line);
  if (!l) return r;
  for (const CTextBase* b : l->words) {
    if (auto* w = nsPDFData::AsWord(b)) FoldItemRange(r, {w->itemNo, w->itemNo});
  }
  return r;
}

ItemRange ParagraphItemRange(const CTextBase* paragraph) {
  ItemRange r = EmptyItemRange();
  auto* p = AsLine(paragraph);
  if (!p) return r;
  for (const CTextBase* line : p->children) FoldItemRange(r, LineItemRange(line));
  return r;
}

ItemRange BlockItemRange(const CTextBase* block) {
  ItemRange r = EmptyItemRange();
  auto* b = AsLine(block);
  if (!b) return r;
  for (const CTextBase* paragraph : b->children) FoldItemRange(r, ParagraphItemRange(paragraph));
  return r;
}
