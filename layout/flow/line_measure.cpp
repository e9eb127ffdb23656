// Line measuring: how the blanks between a line's words map to spaces and tabs in the output,
// whether the line opens with an enumeration, and how its PDF width compares with the width the
// output fonts measure (the fonts that disagree are remembered for the whole page).
#include "layout/flow/line_measure.h"

#include <algorithm>
#include <cmath>

#include "layout/flow/bullet_faces.h"
#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/list_markers.h"
#include "layout/flow/recognised_lines.h"
#include "model/run_joining.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Font sizes this close (points) are one size.
constexpr float kSameFontSize = 0.1f;
// Letters standing apart by more than this share of the size on average are letter-spaced: the
// boxes of a word's letters are their advances, which abut in text set without spacing.
constexpr float kLetterSpacedGap = 0.05f;

// The mean gap between the boxes of the word's letters (points), 0 for a word of one letter, of
// no size, or whose boxes do not match its text.
float MeanLetterGap(const CTextWord& word) {
  if (!word.CharRectsMatchText() || word.charRects.size() < 2 || !(word.format.size > 0)) return 0;
  float gaps = 0;
  for (std::size_t i = 1; i < word.charRects.size(); ++i)
    gaps += word.charRects[i].x - RightOf(word.charRects[i - 1]);
  return gaps / static_cast<float>(word.charRects.size() - 1);
}

}  // namespace

LineWords WordsOf(const CTextBase* line) {
  LineWords words;
  auto* l = nsPDFData::AsLine(line);
  if (!l) return words;
  words.reserve(l->words.size());
  for (CTextBase* b : l->words) {
    if (auto* w = nsPDFData::AsWord(b)) words.push_back(w);
  }
  return words;
}

WChar FirstCharOf(const CTextBase* line) {
  auto* l = nsPDFData::AsLine(line);
  if (!l || l->words.empty()) return 0;
  auto* w = nsPDFData::AsWord(l->words.front());
  return w && !w->text.empty() ? w->text.front() : 0;
}

WChar LastCharOf(const CTextBase* line) {
  auto* l = nsPDFData::AsLine(line);
  if (!l || l->words.empty()) return 0;
  auto* w = nsPDFData::AsWord(l->words.back());
  return w && !w->text.empty() ? w->text.back() : 0;
}

FontName FirstWordFont(const CTextBase* line) {
  auto* l = nsPDFData::AsLine(line);
  if (!l || l->words.empty()) return FontName();
  auto* w = nsPDFData::AsWord(l->words.front());
  return w ? w->format.fontName : FontName();
}

void AddMismatchFont(const CTextWord* word, MismatchFonts& fonts) {
  for (const MismatchFont& f : fonts) {
    if (f.fontName == word->format.fontName && f.size == word->format.size) return;
  }
  fonts.push_back({word->format.fontName, word->format.size});
}

bool IsLetterSpaced(const CTextWord& word) {
  return MeanLetterGap(word) > kLetterSpacedGap * word.format.size;
}

float OwnLetterSpacing(const CTextWord& word) {
  const float gap = MeanLetterGap(word);
  return gap > kLetterSpacedGap * word.format.size ? flow::TruncTo20th(gap) : 0.0f;
}

bool HoldsLetterSpacedWord(std::span<CTextWord* const> words) {
  return std::any_of(words.begin(), words.end(),
                     [](const CTextWord* w) { return IsLetterSpaced(*w); });
}

const CTextWord* TextFontWord(std::span<CTextWord* const> words) {
  if (words.empty()) return nullptr;
  const WString& font = words.front()->format.fontName;
  if (words.size() > 1 && (font == u"Symbol" || font == u"Wingdings")) return words[1];
  return words.front();
}

bool IsMismatchFont(const MismatchFonts& fonts, const CTextWord* word) {
  for (const MismatchFont& f : fonts) {
    if (f.fontName == word->format.fontName &&
        std::fabs(f.size - word->format.size) < kSameFontSize)
      return true;
  }
  return false;
}

namespace {

// A word the recogniser read carries a blank of its own.
bool IsRecognisedWord(const CTextWord& word) { return word.recognised.blankWidth > 0; }

// Wider stretches stay tabs: a gap of many blanks would write a run of spaces, not a line.
constexpr int kMostStretchedBlanks = 16;
// Gaps of a justified line differ by at most this (points): blanks of bold and plain runs.
constexpr float kEvenStretch = 1.0f;

// Runs closer than this share of their size hold no blank between them: a stop or a comma set
// in another face abuts its word, and a justified line does not widen that join.
constexpr float kNoBlankShare = 0.1f;

// A justified line widens every blank of the line by the same amount: its wide gaps are blanks,
// not tabs. Tab stops leave gaps that differ with the words between them, so at least two gaps
// of the same width are needed (within 1 pt: blanks of bold and plain runs differ a little).
// Joins without a blank (a stop in another face after its word) are no gaps of the line's.
bool EvenlyStretched(std::span<CTextWord* const> words) {
  int blanks = 0;
  float lo = 0;
  float hi = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const float gap = words[i + 1]->rect.x - RightOf(words[i]->rect);
    const float size = std::max(words[i]->format.size, words[i + 1]->format.size);
    if (!(gap > kNoBlankShare * size)) {
      if (gap < -kNoBlankShare * size) return false;  // overlapping runs: no line of one stretch
      continue;
    }
    if (blanks == 0 || gap < lo) lo = gap;
    if (blanks == 0 || gap > hi) hi = gap;
    ++blanks;
  }
  return blanks >= 2 && hi - lo <= kEvenStretch;
}

}  // namespace

float MeasureLineSpaces(TextMeasureCallback callback, bool& tab, CTextLine* line, float originX,
                        MismatchFonts& fonts) {
  tab = false;
  const LineWords words = WordsOf(line);
  if (words.empty()) return 0;
  if (words.size() == 1) words.front()->spacesAfter = 0;

  float pdfWidths = 0;
  float measuredWidths = 0;
  bool uniform = true;
  const CTextWord* first = TextFontWord(words);
  for (CTextWord* w : words) {
    measuredWidths += MeasureWord(w, callback).width;
    pdfWidths += w->rect.width;
    line->maxFontSize = std::max(line->maxFontSize, w->format.size);
    if (w == words.front() && w != first) continue;  // the bullet
    if (w->format.fontName != first->format.fontName || w->format.size != first->format.size)
      uniform = false;
  }
  float scale = flow::SafeRatio(pdfWidths, measuredWidths);
  if (!(scale > 0)) scale = 1;  // nothing measured: take blanks at their own width

  const bool stretched = EvenlyStretched(words);
  float gaps = 0;
  float spaces = 0;
  WChar lead[kListNumberLead] = {};
  std::size_t leadCount = 0;
  bool collecting = true;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    CTextWord* w = words[i];
    CTextWord* next = words[i + 1];
    float gap = next->rect.x - RightOf(w->rect);
    // A symbol-face bullet is written in its text's face, and so are the blanks after it.
    float sp = MeasureSpace(IsSymbolFaceBullet(*w) ? next : w, callback).width;
    int n = flow::SpaceCountFor(flow::SafeRatio(gap, sp * scale));
    // Recognised words are whole words: a blank at least between them, however close their boxes,
    // and a tab only across the gap between columns or cells.
    const bool recognised = IsRecognisedWord(*w) && IsRecognisedWord(*next);
    bool tabGap = n >= flow::kTabBlanks && !(stretched && n <= kMostStretchedBlanks);
    if (recognised) {
      tabGap =
          RecognisedGapBlanks(gap, sp * scale, std::max(w->format.size, next->format.size)) < 0;
      n = std::max(n, 1);
    }
    // Text drawn apart that only comes close to this run is another text beside it; on a tilted
    // line the words' boxes overlap, and a break of the text (a blank, a line of its own) sets the
    // next word off.
    if (n == 0 && nsPDFData::DrawnApartBeside(*w, *next)) n = 1;
    if (n <= 0 && next->tiltedAfterBreak != 0) n = 1;
    if (n < 0) {
      w->spacesAfter = 0;
    } else if (tabGap) {
      w->spacesAfter = -1;
      w->tabPosition = next->rect.x - originX;
      tab = true;
    } else if (n >= 1) {
      w->spacesAfter = n;
      spaces += static_cast<float>(n) * sp;
      gaps += gap;
    } else {
      // Touching or overlapping runs meet halfway.
      w->spacesAfter = 0;
      float right = RightOf(w->rect);
      float d = std::fabs(next->rect.x - right);
      float sign = next->rect.x < right ? -1.0f : 1.0f;
      w->rect.width += sign * d / 2;
      next->rect.x -= sign * d / 2;
      next->rect.width += sign * d / 2;
      pdfWidths += sign * d;
    }
    if (collecting) {
      for (WChar c : w->text) {
        if (leadCount == kListNumberLead) break;
        lead[leadCount++] = c;
      }
      if (leadCount == kListNumberLead || w->spacesAfter != 0) collecting = false;
    }
  }
  line->startsWithListNumber = LooksLikeListNumber(lead, leadCount) ? 1 : 0;

  float extent = gaps + pdfWidths - flow::kLineSlack;
  float measured = measuredWidths + spaces;
  float m = extent - measured;
  line->widthMismatch = std::fabs(m) > flow::kMismatchShare * measured ? 1 : 0;
  // A letter-spaced line is wider than its font sets it by its spacing alone: the font is no
  // less a match for the page's other lines.
  if (line->widthMismatch && uniform && !HoldsLetterSpacedWord(words))
    AddMismatchFont(first, fonts);
  line->uniformFont = uniform ? 1 : 0;
  return flow::SafeRatio(extent, measured);
}

float MeasureLeadIn(TextMeasureCallback callback, const CTextLine* line) {
  float total = 0;
  for (CTextWord* w : WordsOf(line)) {
    WString buffer;
    bool stop = false;
    for (WChar c : w->text) {
      if (!IsCjkChar(c)) {
        buffer += c;
        continue;
      }
      if (buffer.empty()) buffer += c;
      stop = true;
      break;
    }
    total += buffer == w->text ? MeasureWord(w, callback).width
                               : MeasureInFormat(buffer, w, callback).width;
    if (stop || w->spacesAfter != 0) break;
  }
  return total;
}
