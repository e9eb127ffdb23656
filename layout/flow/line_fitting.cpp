#include "layout/flow/line_fitting.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/list_markers.h"

using flow::SafeRatio;
using flow::TruncPercent;
using flow::TruncTo20th;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

struct Sums {
  float measured = 0;  // M
  float pdf = 0;       // P
  float gaps = 0;      // G
  float spaces = 0;    // S
  int spaceCount = 0;  // k
  CTextWord* lastSpaced = nullptr;
};

// M and P over all words; gaps, blanks and the last spaced word over all but the last.
Sums Collect(const std::vector<CTextWord*>& words, TextMeasureCallback callback, bool& hasTab) {
  Sums s;
  hasTab = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    CTextWord* w = words[i];
    s.measured += MeasureWord(w, callback).width;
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

// Spreads `e` over characters and blanks, or over the blanks only, by the 30 % rule.
Ratios SpreadPlain(float e, float measured, float spaces) {
  Ratios r;
  bool both = e > 0 ? e - 0.3f * spaces > 0 : e + 0.3f * spaces < 0;
  if (both) {
    r.chars = r.spaces = SafeRatio(e, spaces + measured);
  } else {
    r.spaces = SafeRatio(e, spaces);
  }
  return r;
}

struct Distribution {
  int scale = 100;
  Ratios ratios;
  float blankTotal = 0;     // S - T: the blanks between words
  int spaceCount = 0;       // k
  CTextWord* lastSpaced = nullptr;
  float singleWordMinus = 0.1f;  // step 8: taken off a negative single adjustment
  bool splitLastWord = true;     // step 9: the last word may be split
  bool lastSpacedNeedsCarry = false;  // step 10: -0.05 only when the blank carry is below -0.25
};

// Steps 8 to 10 of line fitting over one run of words (a line or a tab segment).
void Distribute(const std::vector<CTextWord*>& words, const Distribution& d, CTextLine* line,
                TextMeasureCallback callback) {
  const Ratios& r = d.ratios;
  if (r.spaces != 0 && r.chars == 0 && d.spaceCount >= 1 && d.lastSpaced) {
    CTextWord* q = nullptr;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
      if ((*it)->spacesAfter >= 1) {
        q = *it;
        break;
      }
    }
    float total = d.blankTotal * r.spaces;
    if (q && 0.3f * static_cast<float>(q->spacesAfter) * MeasureSpace(q, callback).width >= std::fabs(total)) {
      for (CTextWord* w : words) w->scalePercent = w->scalePercentAlt = d.scale;
      float adjust = TruncTo20th(total / static_cast<float>(d.lastSpaced->spacesAfter));
      if (r.spaces < 0) adjust -= d.singleWordMinus;
      d.lastSpaced->spaceAdjust = adjust;
      return;
    }
  }

  float carry = 0;
  std::vector<CTextWord*> run(words);
  for (std::size_t i = 0; i < run.size(); ++i) {
    CTextWord* w = run[i];
    w->scalePercent = w->scalePercentAlt = d.scale;
    if (r.chars == 0) continue;
    float n = static_cast<float>(std::max<std::size_t>(w->text.size(), 1));
    float mw = MeasureWord(w, callback).width;
    w->charSpacing = TruncTo20th((mw * r.chars + carry) / n);
    carry += r.chars * mw - n * w->charSpacing;
    bool last = i + 1 == run.size();
    if (last && d.spaceCount == 0) {
      if (!d.splitLastWord) {
        if (r.chars < 0) w->charSpacing -= 0.05f;
      } else if (w->text.size() >= 4 && line) {
        float step = 0.05f;
        auto pieces = [&carry](float s) { return 1 + static_cast<std::size_t>(std::min(std::fabs(carry) / s, 1.0e6f)); };
        std::size_t z = pieces(step);
        while (z >= w->text.size() - 1) {
          step += 0.05f;
          z = pieces(step);
        }
        CTextWord* head = SplitWordAt(z, callback, w, line);
        head->charSpacing += r.chars > 0 ? step : -step;
      } else if (r.chars < 0) {
        w->charSpacing -= 0.05f;
      }
    } else if (std::fabs(carry) > 0.025f * n && r.chars < 0) {
      w->charSpacing -= 0.05f;
      carry += 0.05f * n;
    }
  }

  if (r.spaces == 0) return;
  float spaceCarry = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    CTextWord* w = words[i];
    if (w->spacesAfter < 1) continue;
    float n = static_cast<float>(w->spacesAfter);
    float sp = MeasureSpace(w, callback).width;
    float raw = (n * sp * r.spaces + SafeRatio(carry, static_cast<float>(d.spaceCount)) * n + spaceCarry) / n;
    w->spaceAdjust = TruncTo20th(raw);
    spaceCarry += raw - w->spaceAdjust;
  }
  if (d.lastSpaced && r.spaces < 0 && (!d.lastSpacedNeedsCarry || spaceCarry < -0.25f)) {
    d.lastSpaced->spaceAdjust -= 0.05f;
  }
}

}  // namespace

float GapExcessRatio(const CTextLine* line, float width, const CTextWord* word) {
  std::vector<CTextWord*> words = WordsOf(line);
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == word) return SafeRatio(words[i + 1]->rect.x - RightOf(word->rect) - width, width);
  }
  return 0;
}

CTextWord* SplitWordAt(std::size_t index, TextMeasureCallback callback, CTextWord* word, CTextLine* line) {
  auto* head = new CTextWord;
  head->rect = word->rect;
  head->format = word->format;
  head->linkKind = word->linkKind;
  head->linkText = word->linkText;
  head->linkAnchor = word->linkAnchor;
  head->red = word->red;
  head->green = word->green;
  head->blue = word->blue;
  head->alpha = word->alpha;
  head->itemNo = word->itemNo;
  head->highlighted = word->highlighted;
  head->highlightRed = word->highlightRed;
  head->highlightGreen = word->highlightGreen;
  head->highlightBlue = word->highlightBlue;
  head->highlightAlpha = word->highlightAlpha;
  head->charSpacing = word->charSpacing;
  head->spaceAdjust = word->spaceAdjust;
  head->scalePercent = word->scalePercent;
  head->scalePercentAlt = word->scalePercentAlt;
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
  auto it = std::find(line->words.begin(), line->words.end(), word);
  line->words.insert(it, head);
  return head;
}

void SpreadTabSegment(const std::vector<CTextWord*>& words, int scale, bool last, TextMeasureCallback callback) {
  if (words.empty()) return;
  bool hasTab = false;
  Sums s = Collect(words, callback, hasTab);
  float e = s.gaps + s.pdf - (s.spaces + s.measured) - (last ? 0.4f : 0.0f);
  Distribution d;
  d.scale = scale;
  if (scale == 100) {
    d.ratios = SpreadPlain(e, s.measured, s.spaces);
  } else {
    float e2 = e - (s.spaces + s.measured) * static_cast<float>(scale - 100) / 100;
    if (s.spaceCount == 0) {
      d.ratios.chars = SafeRatio(e2, s.measured);
    } else {
      d.ratios.spaces = SafeRatio(e2, s.spaces);
    }
  }
  d.blankTotal = s.spaces;
  d.spaceCount = s.spaceCount;
  d.lastSpaced = s.lastSpaced;
  d.singleWordMinus = 0.05f;
  d.splitLastWord = false;
  d.lastSpacedNeedsCarry = true;
  Distribute(words, d, nullptr, callback);
}

bool FitLineToWidth(float lineRight, CTextLine* line, bool isLastLine, MismatchFonts& fonts, float originX,
                    TextMeasureCallback callback, bool nextStartsNonCjk, float adjustment, FlowTarget target) {
  if (IsTable(line)) return true;
  std::vector<CTextWord*> words = WordsOf(line);
  if (words.empty()) return true;
  bool hasTab = false;
  Sums s = Collect(words, callback, hasTab);

  CTextWord* last = words.back();
  float trailing = 0;
  if (!isLastLine && nextStartsNonCjk && !last->text.empty() && !IsCjkChar(last->text.back())) {
    last->spacesAfter = 1;
    trailing = MeasureSpace(last, callback).width;
    s.spaces += trailing;
  } else {
    last->spacesAfter = 0;
  }
  s.gaps += lineRight - RightOf(last->rect);

  bool useScale = target == FlowTarget::kWord && (line->widthMismatch || (line->uniformFont && IsMismatchFont(fonts, TextFontWord(words))));
  float width = line->rect.width;
  if (s.gaps + s.pdf > width) s.pdf = width - s.gaps;
  float w = 0.2f + (isLastLine ? 0.2f : 0.0f) - adjustment;
  float c = s.gaps + s.pdf;
  float f = s.spaces + s.measured;
  float e = c - f - w;
  float blanks = s.spaces - trailing;
  if (!(f > 0)) useScale = false;  // nothing measured: no proportion to scale by

  Distribution d;
  if (useScale) {
    if (e > 0) {
      d.scale = TruncPercent((c - w) / f);
    } else {
      d.scale = std::clamp(1 + TruncPercent((c - w) / f), 1, 100);
    }
    float e2 = c - f * static_cast<float>(d.scale) / 100 - w;
    if (s.spaceCount == 0) {
      d.ratios.chars = SafeRatio(e2, s.measured);
    } else {
      d.ratios.spaces = SafeRatio(e2, blanks);
    }
  } else if (s.spaceCount == 1 && s.lastSpaced && s.lastSpaced != last) {
    float r = GapExcessRatio(line, s.spaces, s.lastSpaced);
    d.ratios.spaces = r;
    d.ratios.chars = SafeRatio(e - r * s.spaces, s.measured);
  } else {
    d.ratios = SpreadPlain(e, s.measured, blanks);
  }

  if (hasTab) {
    std::vector<CTextWord*> segment;
    for (std::size_t i = 0; i < words.size(); ++i) {
      segment.push_back(words[i]);
      bool lastWord = i + 1 == words.size();
      if (words[i]->spacesAfter == -1 && !lastWord) {
        words[i]->tabPosition -= originX;
        SpreadTabSegment(segment, d.scale, false, callback);
        segment.clear();
      }
    }
    SpreadTabSegment(segment, d.scale, true, callback);
    return true;
  }

  d.blankTotal = blanks;
  d.spaceCount = s.spaceCount;
  d.lastSpaced = s.lastSpaced;
  Distribute(words, d, line, callback);
  return true;
}

float LineEndAdjustment(float lineRight, float rightExtent) {
  if (lineRight < rightExtent - 3) return 0.3f;
  if (lineRight > rightExtent - 0.4f) return -0.3f;
  return 0;
}

void FitParagraphLines(CTextLine* paragraph, float originX, float extraAdjustment, MismatchFonts& fonts,
                       TextMeasureCallback callback, FlowTarget target) {
  std::vector<CTextLine*> lines;
  for (CTextBase* child : paragraph->children) {
    if (!IsTable(child)) lines.push_back(static_cast<CTextLine*>(child));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool lastLine = i + 1 == lines.size();
    bool nextNonCjk = !lastLine && !IsCjkChar(FirstCharOf(lines[i + 1]));
    float right = RightOf(lines[i]->rect);
    float adjustment = LineEndAdjustment(right, paragraph->rightExtent) + extraAdjustment;
    FitLineToWidth(right, lines[i], lastLine, fonts, originX, callback, nextNonCjk, adjustment, target);
  }
}
