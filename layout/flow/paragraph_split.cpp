// Paragraph splitting: a PDF has lines, a document has paragraphs. Consecutive lines form one
// paragraph when they are evenly spaced, share a left edge (the first may be indented, or hang
// out with a list item's label or a term) and each ended only because the next line's first word
// would not have fitted behind it. Bullets, markers, list numbers, changes of size and uneven gaps
// start a new paragraph, and so does a change of font family, script or alignment after a line
// that ends well short of the column, and a line ending short between justified lines.
// Left-to-right text set flush right mirrors this: evenly spaced lines ending at the column's
// right edge whose left edges vary form one paragraph while each line ended because the next
// line's first word would not have fitted before it.
#include "layout/flow/paragraph_split.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/line_traits.h"
#include "layout/flow/list_markers.h"
#include "layout/flow/mirrored_lines.h"
#include "model/figure_text.h"
#include "model/run_joining.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

CTextLine* NewFormattedParagraph(nsPDFData::NodeArena& arena) {
  return arena.Make<CTextLine>(nsPDFData::kTextFormattedParagraph);
}

namespace {

// A gap above this many line heights separates paragraphs whatever else they share.
constexpr float kParagraphGapLines = 2.1f;
// Left edges, gap differences and right ends this close (points) count as the same.
constexpr float kEdgeTolerance = 3;
// Line heights this close (points) count as one size.
constexpr float kSameHeight = 1;
// Gaps differing by at most this share of the smaller are even.
constexpr float kEvenGapShare = 0.3f;
// Pitches (height plus gap) differing by more than this share are uneven.
constexpr float kUnevenPitchShare = 0.1f;
// A next word that misses the line end by less than this (points) would still have fitted.
constexpr float kFitTolerance = 0.5f;
// Farther right than any page reaches: the best fit before any was tried.
constexpr float kNoFitYet = 10000;
// A pair of lines of different sizes whose tops are this many line heights apart...
constexpr float kPairPitchLines = 1.3f;
// ...or whose gap exceeds this many line heights is no paragraph.
constexpr float kPairGapLines = 2.5f;
// Gaps (in line heights) this close are one gap: boxes' float noise, far below a print step.
constexpr float kSameGapLines = 0.002f;
// A continuation lines up with the text after a bullet within this share of a character.
constexpr float kBulletAlignShare = 0.2f;
// A first line set further in than the line after it by at most this many line heights is a
// paragraph's indent (a printer's 1 to 3 ems); a line further in than that is set apart (a date or
// a signature flush right, a centred heading).
constexpr float kMostFirstLineIndentLines = 4;
// A term hanging out to the left of its text ("-f FILE", "--norc", "LINES") holds at most this
// many words; a line whose first wide gap comes later is text with a wide blank in it.
constexpr std::size_t kMostTermWords = 3;
// A gap of at least this many blanks (or a tab) ends a hanging term: one blank is a word break.
constexpr int kLeastTermGapBlanks = 2;
// The second word of a continuation this close (points) to the first line's left edge marks a
// hanging label, not a wrapped line.
constexpr float kHangingLabelTolerance = 2;

// A line whose width falls short of the column's text by more than this many of its heights
// ended of itself, not because the next word did not fit.
constexpr float kWellShortLines = 3;
// Justified lines end this close (points) to one another: a justifying printer sets them within
// a fraction of a point, ragged lines seldom agree so closely.
constexpr float kJustifiedEndTolerance = 1;
// This many lines ending together before a short line, and one after it, show justified text.
constexpr std::size_t kJustifiedLinesBefore = 2;
// A justified column, whose frame reaches its right edge on every line, has at least this many
// lines ending together at that edge, and at least this share of its lines (every line of a
// paragraph but its last, headings and one-line paragraphs aside). Ragged text ends a few lines
// there by chance: about a seventh of them in a ragged sample, half in a justified one.
constexpr std::size_t kJustifiedColumnLines = 3;
constexpr float kJustifiedColumnShare = 1.0f / 3;

// A line's middle this close (points) to the column's middle is centred...
constexpr float kCentredTolerance = 2;
// ...and a centred or right-aligned line starts at least this far (points) in from the column's
// left edge.
constexpr float kAlignedInset = 12;

const WString kSymbol = u"Symbol";
const WString kWingdings = u"Wingdings";

// A line never ends after an opening quote or a sign that goes before its figure, so a line that
// does ended its paragraph. A percent sign follows its figure: a line ends after "4.2%" as after
// any word.
bool EndsUnbreakable(WChar c) { return c == 0x201C || c == u'$' || c == u'&' || c == 0x00B7; }
bool StartsUnbreakable(WChar c) {
  return c == 0x2026 || c == 0x00B7 || c == u'$' || c == u'%' || c == 0xFF1A || c == 0xFF1B;
}
bool StartsOwnParagraph(WChar c) {
  return c == u'&' || c == u'<' || c == u'>' || c == u'-' || c == u'.' || c == 0x2022;
}

class Splitter {
 public:
  Splitter(nsPDFData::NodeArena& arena, TextMeasureCallback callback, CTextLine* container,
           float rightLimit, float bottomLimit, MismatchFonts& fonts)
      : arena_(arena),
        callback_(callback),
        container_(container),
        rightLimit_(rightLimit),
        bottomLimit_(bottomLimit),
        fonts_(fonts) {
    lines_.assign(container->children.begin(), container->children.end());
    container->children.clear();
    n_ = lines_.size();
    for (CTextBase* line : lines_) h_.push_back(MeasureLineHeight(line, callback));
    cache_.resize(n_);
    bool any = false;
    for (CTextBase* line : lines_) {
      if (IsTable(line)) continue;
      textLeft_ = any ? std::min(textLeft_, line->rect.x) : line->rect.x;
      textRight_ = any ? std::max(textRight_, RightOf(line->rect)) : RightOf(line->rect);
      any = true;
    }
    std::size_t textLines = 0;
    std::size_t atRightEdge = 0;
    for (CTextBase* line : lines_) {
      if (IsTable(line)) continue;
      ++textLines;
      if (textRight_ - RightOf(line->rect) <= kJustifiedEndTolerance) ++atRightEdge;
    }
    justifiedColumn_ =
        atRightEdge >= kJustifiedColumnLines &&
        static_cast<float>(atRightEdge) >= kJustifiedColumnShare * static_cast<float>(textLines);
  }

  void Run() {
    if (n_ == 1 && !IsTable(lines_[0])) Measure(0);
    std::size_t t = 0;
    while (t < n_) {
      std::size_t u = Paragraph(t);
      CTextLine* paragraph = NewFormattedParagraph(arena_);
      for (std::size_t i = t; i <= u; ++i) paragraph->children.push_back(lines_[i]);
      RecomputeBounds(paragraph);
      container_->children.push_back(paragraph);
      t = u + 1;
    }
  }

 private:
  struct Measured {
    bool done = false;
    float scale = 0;
    bool tab = false;
  };

  CTextLine* Line(std::size_t i) const { return static_cast<CTextLine*>(lines_[i]); }
  const RectF& R(std::size_t i) const { return lines_[i]->rect; }
  bool Table(std::size_t i) const { return IsTable(lines_[i]); }

  const Measured& Measure(std::size_t i) {
    Measured& m = cache_[i];
    if (!m.done && !Table(i)) {
      m.scale = MeasureLineSpaces(callback_, m.tab, Line(i), 0, fonts_);
      m.done = true;
    }
    return m;
  }

  std::size_t Paragraph(std::size_t t) {
    if (!Table(t)) Measure(t);
    const std::size_t rightAligned = RightAlignedRun(t);
    if (rightAligned > t) return RightAlignedWrapEnd(t, rightAligned);
    std::size_t u = Scan(t);
    // A line that opens with a marker never continues the one above, paired or not.
    if (u == t && t + 1 < n_ && !Table(t) && !Table(t + 1) && !StandsAlone(t) &&
        !OpensOwnParagraph(t + 1)) {
      u = t + 1;  // a tentative pair, judged below
    }
    if (!Table(t) && u != t) u = cache_[t].tab && !TabOnlyAfterLabel(t) ? t : WrapTest(t, u);
    u = std::min(u, FirstChangeAfterShortLine(t, u));
    u = std::min(u, FirstJustifiedEnd(t, u));
    if (u > t && EndsBeforeJustifiedEdge(t)) u = t;
    u = FinalChecks(t, u);
    if (u > t && !Table(t) && !Table(t + 1) && HangsUnderItemText(t)) TabAfterLabel(t);
    return u;
  }

  // A list item or a hanging term whose label is followed by a tab: the tab belongs to the
  // label, and the item's text may still wrap.
  bool TabOnlyAfterLabel(std::size_t t) const {
    const LineWords words = WordsOf(Line(t));
    const std::size_t text = LabelTextIndex(t, words);
    if (text == 0) return false;
    for (std::size_t i = text; i + 1 < words.size(); ++i) {
      if (words[i]->spacesAfter == -1) return false;
    }
    return true;
  }

  // The first line of t..u after which the paragraph must end because the line ends well short
  // of the column and the next is in another font family, script or alignment; u when none.
  std::size_t FirstChangeAfterShortLine(std::size_t t, std::size_t u) const {
    for (std::size_t w = t; w < u; ++w) {
      if (Table(w) || Table(w + 1) || !EndsWellShort(w)) continue;
      const LineWords cur = WordsOf(Line(w));
      const LineWords nxt = WordsOf(Line(w + 1));
      if (cur.empty() || nxt.empty()) continue;
      if (FamilyOfWords(cur) != FamilyOfWords(nxt) || ScriptOfWords(cur) != ScriptOfWords(nxt) ||
          AlignmentChanges(w)) {
        return w;
      }
    }
    return u;
  }

  // Whether lines w and w+1 are aligned differently. A quotation set in from both sides has its
  // full lines in the column's middle, as centred lines stand, and its last line, short, starts
  // where they do: the quotation's lines keep one alignment.
  bool AlignmentChanges(std::size_t w) const {
    const nsPDFData::ParagraphAlignment alignment = AlignmentOf(w);
    const nsPDFData::ParagraphAlignment next = AlignmentOf(w + 1);
    if (alignment == next) return false;
    const bool quotationEnds = alignment == nsPDFData::kAlignCenter &&
                               next == nsPDFData::kAlignLeft &&
                               std::fabs(R(w).x - R(w + 1).x) <= kEdgeTolerance;
    return !quotationEnds;
  }

  // The first line of t..u that ends short of the justified lines around it: the lines before
  // it and the one after end together, so it is the last of its paragraph; u when none.
  std::size_t FirstJustifiedEnd(std::size_t t, std::size_t u) const {
    for (std::size_t w = t + kJustifiedLinesBefore; w < u; ++w) {
      bool together = true;
      for (std::size_t i = w - kJustifiedLinesBefore; i <= w + 1 && together; ++i) {
        if (Table(i)) together = false;
      }
      if (!together) continue;
      const float right = RightOf(R(w - 1));
      for (std::size_t i = w - kJustifiedLinesBefore; i < w; ++i) {
        together = together && std::fabs(RightOf(R(i)) - right) <= kJustifiedEndTolerance;
      }
      if (together && std::fabs(RightOf(R(w + 1)) - right) <= kJustifiedEndTolerance &&
          RightOf(R(w)) < right - kEdgeTolerance) {
        return w;
      }
    }
    return u;
  }

  // Whether line t, the first of a paragraph in a justified column, ended of itself: it starts at
  // the column's left edge, does not end with the next line, and the next line's first token
  // would have fitted behind it before the column's right edge, where the column's full lines
  // end. The wrap test weighs a first line against itself and the lines after it only, so two
  // one-line paragraphs, each short of the edge, would otherwise read as one paragraph. Lines
  // ending together short of the edge (beside a picture, say) are left to the wrap test.
  bool EndsBeforeJustifiedEdge(std::size_t t) {
    if (!justifiedColumn_ || t + 1 >= n_ || Table(t) || Table(t + 1)) return false;
    if (std::fabs(R(t).x - textLeft_) > kEdgeTolerance) return false;
    if (std::fabs(RightOf(R(t)) - RightOf(R(t + 1))) <= kJustifiedEndTolerance) return false;
    CTextLine* cur = Line(t);
    CTextLine* nxt = Line(t + 1);
    const WChar lastChar = LastCharOf(cur);
    const WChar firstChar = FirstCharOf(nxt);
    if (EndsUnbreakable(lastChar) || StartsUnbreakable(firstChar) || IsCjkChar(lastChar) ||
        IsCjkChar(firstChar))
      return false;
    CTextWord* last = LastWord(cur);
    if (last == nullptr || FirstWord(nxt) == nullptr) return false;
    const float fit = RightOf(last->rect) + MeasureSpace(last, callback_).width +
                      Measure(t + 1).scale * MeasureLeadIn(callback_, nxt);
    return fit - kFitTolerance < textRight_;
  }

  // Whether line w is well short of the text it stands in, which reaches from the left edge of
  // line w or the line after it, whichever is further left, to the column's right edge. Measured
  // from the column's own left edge, every line of a column whose headings hang out to the left
  // (a manual's body set in from its section titles) would be short.
  bool EndsWellShort(std::size_t w) const {
    const float left = std::min(R(w).x, R(w + 1).x);
    return (textRight_ - left) - R(w).width > kWellShortLines * h_[w];
  }

  // How one line sits in the column's text: centred, flush right with an inset, or neither.
  nsPDFData::ParagraphAlignment AlignmentOf(std::size_t w) const {
    if (R(w).x - textLeft_ <= kAlignedInset) return nsPDFData::kAlignLeft;
    const float middle = (textLeft_ + textRight_) / 2;
    if (std::fabs(R(w).x + R(w).width / 2 - middle) <= kCentredTolerance)
      return nsPDFData::kAlignCenter;
    if (std::fabs(RightOf(R(w)) - textRight_) <= kEdgeTolerance) return nsPDFData::kAlignRight;
    return nsPDFData::kAlignLeft;
  }

  // Whether lines t and t+1 are a paragraph whose first line is indented: line t starts further
  // in than line t+1 by a paragraph's indent, line t+1 starts at the column's left edge, and line
  // t ended only because the next line's first token would not have fitted behind it before the
  // column's right edge.
  bool IndentedFirstLineWrapped(std::size_t t) {
    const float indent = R(t).x - R(t + 1).x;
    if (!(indent > kEdgeTolerance) || indent > kMostFirstLineIndentLines * h_[t]) return false;
    if (std::fabs(R(t + 1).x - textLeft_) > kEdgeTolerance) return false;
    CTextLine* cur = Line(t);
    CTextLine* nxt = Line(t + 1);
    CTextWord* last = LastWord(cur);
    if (last == nullptr || FirstWord(nxt) == nullptr) return false;
    const float fit = RightOf(last->rect) + MeasureSpace(last, callback_).width +
                      Measure(t + 1).scale * MeasureLeadIn(callback_, nxt);
    return fit - kFitTolerance >= textRight_;
  }

  // Where the text after line t's label starts: after a list item's label, or after a term that
  // hangs out to the left of the lines below it, as in a manual's list of options ("-delete
  // Delete files ..." over its wrapped lines): the term ends at the first gap wider than a blank
  // among the line's first words, and the next line starts where the text after that gap does.
  // 0 when the line has neither.
  std::size_t LabelTextIndex(std::size_t t, const LineWords& words) const {
    if (const std::size_t item = ListItemTextIndex(*Line(t), words)) return item;
    if (t + 1 >= n_ || Table(t + 1)) return 0;
    for (std::size_t i = 0; i < kMostTermWords && i + 1 < words.size(); ++i) {
      const int blanks = words[i]->spacesAfter;
      if (blanks >= 0 && blanks < kLeastTermGapBlanks) continue;
      return std::fabs(R(t + 1).x - words[i + 1]->rect.x) <= kEdgeTolerance ? i + 1 : 0;
    }
    return 0;
  }

  // A list item's or a term's wrapped line starts where its text does (the label hangs out to
  // the left).
  bool HangsUnderItemText(std::size_t t) const {
    const LineWords words = WordsOf(Line(t));
    const std::size_t text = LabelTextIndex(t, words);
    return text != 0 && std::fabs(R(t + 1).x - words[text]->rect.x) <= kEdgeTolerance;
  }

  // The gap after a wrapped item's label becomes a tab to the item's text, where its hanging
  // indent sets it.
  void TabAfterLabel(std::size_t t) {
    const LineWords words = WordsOf(Line(t));
    const std::size_t text = LabelTextIndex(t, words);
    CTextWord* label = words[text - 1];
    if (label->spacesAfter >= 1) {
      label->spacesAfter = -1;
      label->tabPosition = words[text]->rect.x;
    }
  }

  // A line opening in the symbol face is a paragraph of its own, unless it is a list item (a
  // bullet, then its text): an item's wrapped lines continue it under its text.
  bool StandsAlone(std::size_t t) const {
    if (FirstWordFont(lines_[t]) != kSymbol) return false;
    return ListItemTextIndex(*Line(t), WordsOf(Line(t))) == 0;
  }

  // Marker characters, and bullet or symbol fonts, start a paragraph.
  bool OpensOwnParagraph(std::size_t j) {
    const WChar first = FirstCharOf(lines_[j]);
    if (first == u'-') return DashMarksItem(j);
    if (StartsOwnParagraph(first)) return true;
    const FontName font = FirstWordFont(lines_[j]);
    return font == kWingdings || font == kSymbol;
  }

  // A dash opening line j marks an item when it is a word of its own ("- item"), when its word
  // is followed by a tab ("-v      Print ..."), or when the line above opens with a dash too (a
  // list of options, one per line). A line that opens with an option or a negative number below
  // a line of text ("... a valid argument for the" / "-o option to the set builtin", "-40
  // degrees") may well go on with the sentence above it, which the wrap test then tells.
  bool DashMarksItem(std::size_t j) {
    const LineWords words = WordsOf(Line(j));
    if (words.size() < 2) return true;
    // A dash alone, unless it touches the next run (a dash drawn apart from its option).
    if (words.front()->text.size() == 1 && !nsPDFData::RunsTouch(*words[0], *words[1])) return true;
    if (j > 0 && !Table(j - 1) && FirstCharOf(lines_[j - 1]) == u'-') return true;
    return Measure(j).tab && words.front()->spacesAfter < 0;
  }

  // How far evenly spaced lines with one left edge reach from line t.
  std::size_t Scan(std::size_t t) {
    std::size_t u = t;
    for (std::size_t j = t; j < n_; ++j) {
      if (Table(j)) break;
      if (j == t) {
        if (StandsAlone(t)) break;
        continue;
      }
      std::size_t prev = j - 1;
      float gap = R(j).y - BottomOf(R(prev));
      if (gap > kParagraphGapLines * std::max(h_[prev], h_[j])) return t;
      if (j >= t + 2 && std::fabs(R(prev).x - R(j).x) > kEdgeTolerance) break;
      if (OpensOwnParagraph(j)) break;
      if (j + 1 == n_) {
        u = j;
        break;
      }
      std::size_t next = j + 1;
      float gapBelow = R(next).y - BottomOf(R(j));
      if (j == t + 1 && std::fabs(h_[t] - h_[t + 1]) > kSameHeight &&
          std::fabs(h_[t + 1] - h_[t + 2]) < kSameHeight &&
          std::fabs(R(t + 1).height - R(t + 2).height) > kSameHeight) {
        break;
      }
      float d = std::fabs(gap - gapBelow);
      if (d <= kEvenGapShare * std::min(gap, gapBelow) || d <= kEdgeTolerance) {
        u = j;
        continue;
      }
      if (std::fabs(h_[prev] - h_[j]) >= kSameHeight || std::fabs(h_[j] - h_[next]) >= kSameHeight)
        return j;
      float a1 = R(j).height + gap;
      float b1 = R(next).height + gapBelow;
      float a2 = R(prev).height + gap;
      float b2 = R(j).height + gapBelow;
      float r1 = flow::SafeRatio(std::fabs(a1 - b1), std::max(a1, b1));
      float r2 = flow::SafeRatio(std::fabs(a2 - b2), std::max(a2, b2));
      if (r1 > kUnevenPitchShare && r2 > kUnevenPitchShare) return j;
      u = j;
    }
    return u;
  }

  // Right-to-left text ends at the right of itself: its paragraphs are set from their own left
  // edges, not the column's, and read as any other.
  bool ReadsRightToLeft(std::size_t t) const {
    const LineScript script = ScriptOfWords(WordsOf(Line(t)));
    return script != LineScript::kNone && script != LineScript::kLeftToRight;
  }

  // The gap above line j is as wide as `pitchGap` (the gap above the run's second line).
  bool EvenGap(std::size_t j, float pitchGap) const {
    const float gap = R(j).y - BottomOf(R(j - 1));
    const float d = std::fabs(gap - pitchGap);
    return d <= kEvenGapShare * std::min(gap, pitchGap) || d <= kEdgeTolerance;
  }

  // The last line of a run of right-aligned lines from t: lines of one height, evenly spaced,
  // ending at the column's right edge, whose left edges spread by more than a clear inset and are
  // not one edge after the first (that is an indented paragraph); t when there is no such run.
  std::size_t RightAlignedRun(std::size_t t) {
    if (Table(t) || StandsAlone(t) || std::fabs(RightOf(R(t)) - textRight_) > kEdgeTolerance ||
        ReadsRightToLeft(t)) {
      return t;
    }
    std::size_t u = t;
    float pitchGap = 0;
    for (std::size_t j = t + 1; j < n_; ++j) {
      if (Table(j) || OpensOwnParagraph(j) || std::fabs(h_[j] - h_[t]) >= kSameHeight ||
          std::fabs(RightOf(R(j)) - RightOf(R(t))) > kEdgeTolerance) {
        break;
      }
      const float gap = R(j).y - BottomOf(R(j - 1));
      if (gap > kParagraphGapLines * h_[t]) break;
      if (j == t + 1) {
        pitchGap = gap;
      } else if (!EvenGap(j, pitchGap)) {
        break;
      }
      u = j;
    }
    if (u == t) return t;
    // A pair stands apart from the line after it by no less than the pair's own gap.
    if (u == t + 1 && u + 1 < n_ && !Table(u + 1) &&
        R(u + 1).y - BottomOf(R(u)) < pitchGap - kEdgeTolerance) {
      return t;
    }
    float left = R(t).x;
    float right = R(t).x;
    bool oneEdgeAfterFirst = true;
    for (std::size_t j = t + 1; j <= u; ++j) {
      left = std::min(left, R(j).x);
      right = std::max(right, R(j).x);
      if (std::fabs(R(j).x - R(t + 1).x) > kEdgeTolerance) oneEdgeAfterFirst = false;
    }
    if (right - left <= kAlignedInset) return t;
    // Two lines, the first further in: an indented paragraph as likely as right-aligned text;
    // the second further in under the text after the first's label: a labelled item, wrapped.
    if (u == t + 1) return R(t + 1).x > R(t).x && !HangsUnderItemText(t) ? u : t;
    return oneEdgeAfterFirst ? t : u;
  }

  // The wrap test of right-aligned lines t..u: a line ended of itself when the next line's first
  // token, set after it, would still have started within the column's text, from whose left edge
  // a right-aligned paragraph is set. Returns the last line of the paragraph.
  std::size_t RightAlignedWrapEnd(std::size_t t, std::size_t u) {
    for (std::size_t w = t; w < u; ++w) {
      CTextLine* cur = Line(w);
      CTextLine* nxt = Line(w + 1);
      if (EndsUnbreakable(LastCharOf(cur)) || StartsUnbreakable(FirstCharOf(nxt))) return w;
      if (FiguresOneAboveTheOther(cur, nxt) || EndInFiguresOneAboveTheOther(cur, nxt)) return w;
      CTextWord* curLast = LastWord(cur);
      if (curLast == nullptr || FirstWord(nxt) == nullptr) return w;
      const float sp = MeasureSpace(curLast, callback_).width;
      const float start = R(w).x - sp - Measure(w + 1).scale * MeasureLeadIn(callback_, nxt);
      if (start + kFitTolerance > textLeft_) return w;
    }
    return u;
  }

  // Whether each line wrapped: would the next line's first token have fitted at the end of a line
  // already seen? Returns the last line of the paragraph.
  std::size_t WrapTest(std::size_t t, std::size_t u) {
    float best = kNoFitYet;
    float reach = 0;
    for (std::size_t w = t; w < u; ++w) {
      CTextLine* cur = Line(w);
      CTextBase* nxtBase = lines_[w + 1];
      if (IsTable(nxtBase)) return w;
      CTextLine* nxt = Line(w + 1);
      if (EndsUnbreakable(LastCharOf(cur)) || StartsUnbreakable(FirstCharOf(nxt))) return w;
      if (FiguresOneAboveTheOther(cur, nxt)) return w;
      bool cjk = IsCjkChar(FirstCharOf(nxt)) || IsCjkChar(LastCharOf(cur));
      CTextWord* nxtFirst = FirstWord(nxt);
      if (nxtFirst && nxtFirst->text.find(static_cast<WChar>(0x2022)) != WString::npos) u = w;
      CTextWord* curLast = LastWord(cur);
      if (!curLast || !nxtFirst) return std::min(u, w);
      float sp = MeasureSpace(curLast, callback_).width;
      float scale = Measure(w + 1).scale;
      float curRight = RightOf(curLast->rect);
      if (w == t) {
        // The reach is where text did end: a blank there would have been needed by no word, and
        // counting it lets a token that misses the margin by up to a blank look as if it fitted.
        reach = curRight;
      } else if (cur->startsWithListNumber) {
        return w - 1;
      }
      float end;
      float first;
      if (cjk) {
        end = curRight;
        first = IsCjkChar(FirstCharOf(nxt))
                    ? MeasureInFormat(WString(1, FirstCharOf(nxt)), nxtFirst, callback_).width
                    : MeasureLeadIn(callback_, nxt);
      } else {
        if (curRight + sp > rightLimit_) sp = rightLimit_ - curRight;
        end = curRight + sp;
        first = MeasureLeadIn(callback_, nxt);
      }
      float fit = end + scale * first;
      if (fit < best) {
        best = fit;
        if (fit - kFitTolerance < reach) return std::min(u, w);
      }
      float nxtRight = RightOf(LastWord(nxt)->rect);
      if (nxtRight > reach) {
        reach = nxtRight;
        if (best - kFitTolerance < reach) return std::min(u, w);
      }
      if (Measure(w + 1).tab) return std::min(u, w + 1);
    }
    return u;
  }

  // A line of one figure over a line opening with a figure: rows of a column of figures (a
  // table read as text), however narrow; running text never wraps after a lone number.
  static bool FiguresOneAboveTheOther(const CTextLine* cur, const CTextLine* nxt) {
    const CTextWord* figure = LastWord(cur);
    const CTextWord* below = FirstWord(nxt);
    return cur->words.size() == 1 && figure != nullptr && below != nullptr &&
           IsFigureText(figure->text) && IsFigureText(below->text);
  }

  // Right-aligned lines that both end in a figure: the amounts of a block of totals ("Subtotal
  // 512.60", "VAT 102.52"), one entry a line, set flush with the column of figures above them.
  // A wrapped sentence does not end line after line in a figure.
  static bool EndInFiguresOneAboveTheOther(const CTextLine* cur, const CTextLine* nxt) {
    const CTextWord* end = LastWord(cur);
    const CTextWord* below = LastWord(nxt);
    return end != nullptr && below != nullptr && IsFigureText(end->text) &&
           IsFigureText(below->text);
  }

  // Checks on the result that can only leave line t alone.
  std::size_t FinalChecks(std::size_t t, std::size_t u) {
    if (u == t) return u;
    if (u == t + 1 && (Table(t) || Table(u) || Line(t)->words.size() < 2)) return t;
    // A last line opening like an enumeration starts a paragraph of its own, as any such line
    // after the first does in the wrap test; the lines above it stay one paragraph (a wrapped
    // sentence may well put a number first on its last line: "... with code" / "1 otherwise").
    if (!Table(u) && Line(u)->startsWithListNumber) return u - 1;
    if (u != t + 1) return u;
    float ht = h_[t];
    if (std::fabs(h_[t] - h_[u]) > kSameHeight && R(u).y - R(t).y > kPairPitchLines * ht) return t;
    if (R(u).y - BottomOf(R(t)) > kPairGapLines * ht) return t;
    float above = flow::SafeRatio(R(u).y - BottomOf(R(t)), ht);
    float below;
    if (u + 1 < n_) {
      below = flow::SafeRatio(R(u + 1).y - BottomOf(R(u)), h_[u]);
    } else {
      if (bottomLimit_ < 0) return t;
      below = flow::SafeRatio(bottomLimit_ - BottomOf(R(u)), h_[u]);
    }
    if (below < above - kSameGapLines) return t;
    CTextWord* f = FirstWord(Line(t + 1));
    if (!f) return t;
    if (f->format.fontName == kWingdings) return t;
    if (!f->text.empty() && (f->text.front() == 0xFF1A || f->text.front() == 0xFF1B)) return t;
    if (std::fabs(R(t).x - R(t + 1).x) <= kEdgeTolerance) return u;
    if (HangsUnderItemText(t)) return u;
    if (IndentedFirstLineWrapped(t)) return u;
    const LineWords tWords = WordsOf(Line(t));
    const LineWords uWords = WordsOf(Line(t + 1));
    if (FirstWordFont(Line(t)) == kWingdings) {
      // The continuation must align with the text after the bullet.
      float charWidth = f->charRects.empty() ? 0 : f->charRects.front().width;
      bool aligned = tWords.size() >= 2 &&
                     std::fabs(R(t + 1).x - tWords[1]->rect.x) <= kBulletAlignShare * charWidth;
      return aligned ? u : t;
    }
    if (f->text.size() >= 2) {
      float secondRight = f->charRects.size() >= 2 ? RightOf(f->charRects[1]) : RightOf(f->rect);
      return std::fabs(secondRight - R(t).x) > kEdgeTolerance ? t : u;
    }
    if (uWords.size() < 2 || f->spacesAfter == -1) return t;
    if (f->spacesAfter == 0) {
      const CTextWord* second = uWords[1];
      float right =
          second->charRects.empty() ? RightOf(second->rect) : RightOf(second->charRects.front());
      if (std::fabs(right - R(t).x) <= kHangingLabelTolerance) return t;
    }
    return u;
  }

  nsPDFData::NodeArena& arena_;
  TextMeasureCallback callback_;
  CTextLine* container_;
  float rightLimit_;
  float bottomLimit_;
  MismatchFonts& fonts_;
  std::vector<CTextBase*> lines_;
  std::size_t n_ = 0;
  std::vector<float> h_;
  std::vector<Measured> cache_;
  // The column's text: the left edge of its leftmost line, the right end of its longest.
  float textLeft_ = 0;
  float textRight_ = 0;
  // Enough of the column's lines end together at textRight_ to show justified text.
  bool justifiedColumn_ = false;
};

// A container of one line (a table cell's text, mostly): the line is its one paragraph, as every
// test of the splitter, which weighs a line against its neighbours, finds. The line is measured as
// the splitter measures it, so its words keep the same measures and blanks; the splitter's tables
// of lines are not built for it.
void SplitSingleLine(nsPDFData::NodeArena& arena, TextMeasureCallback callback,
                     CTextLine* container, MismatchFonts& fonts) {
  CTextBase* line = container->children.front();
  MeasureLineHeight(line, callback);
  if (!IsTable(line)) {
    bool tab = false;
    MeasureLineSpaces(callback, tab, static_cast<CTextLine*>(line), 0, fonts);
  }
  CTextLine* paragraph = NewFormattedParagraph(arena);
  // The line's own list node moves into the paragraph.
  paragraph->children.splice(paragraph->children.end(), container->children);
  RecomputeBounds(paragraph);
  container->children.push_back(paragraph);
}

void SplitLines(nsPDFData::NodeArena& arena, TextMeasureCallback callback, CTextLine* container,
                float rightLimit, float bottomLimit, MismatchFonts& fonts) {
  if (container->children.empty()) return;
  if (container->children.size() == 1) {
    SplitSingleLine(arena, callback, container, fonts);
    return;
  }
  Splitter(arena, callback, container, rightLimit, bottomLimit, fonts).Run();
}

// A paragraph reads one way: a column holding right-to-left lines is split run by run, each
// right-to-left run seen in a mirror about its own text's middle, so that its lines start at
// the left and end short on the right as the splitter expects.
void SplitMixedDirections(nsPDFData::NodeArena& arena, TextMeasureCallback callback,
                          CTextLine* container, float rightLimit, float bottomLimit,
                          MismatchFonts& fonts) {
  const std::vector<CTextBase*> all(container->children.begin(), container->children.end());
  const std::vector<LineDirection> directions = ResolvedDirections(all);
  nsPDFData::NodeList lines;
  lines.splice(lines.end(), container->children);
  for (std::size_t first = 0; first < all.size();) {
    std::size_t count = 1;
    while (first + count < all.size() && directions[first + count] == directions[first]) ++count;
    CTextLine* part = arena.Make<CTextLine>(container->kind);
    part->rect = container->rect;
    auto end = std::next(lines.begin(), static_cast<std::ptrdiff_t>(count));
    part->children.splice(part->children.end(), lines, lines.begin(), end);
    // A run above another ends where the next starts.
    const float partBottom = lines.empty() ? bottomLimit : lines.front()->rect.y;
    if (directions[first] != LineDirection::kRightToLeft) {
      SplitLines(arena, callback, part, rightLimit, partBottom, fonts);
    } else {
      float left = rightLimit;
      float right = container->rect.x;
      for (const CTextBase* line : part->children) {
        if (IsTable(line)) continue;
        left = std::min(left, line->rect.x);
        right = std::max(right, RightOf(line->rect));
      }
      const float axisSum = left + right;
      const std::vector<CTextBase*> partLines(part->children.begin(), part->children.end());
      MirrorLines(partLines, axisSum);
      // Mirrored, the column's left edge is the limit on the right.
      const float mirroredLimit = axisSum - std::min(container->rect.x, left);
      SplitLines(arena, callback, part, mirroredLimit, partBottom, fonts);
      MirrorLines(partLines, axisSum);
      for (CTextBase* paragraph : part->children) {
        if (CTextLine* p = nsPDFData::AsLine(paragraph)) RecomputeBounds(p);
      }
    }
    container->children.splice(container->children.end(), part->children);
    first += count;
  }
}

bool HoldsRightToLeftLine(const CTextLine& container) {
  return std::any_of(
      container.children.begin(), container.children.end(),
      [](const CTextBase* line) { return DirectionOfLine(line) == LineDirection::kRightToLeft; });
}

}  // namespace

void SplitParagraphs(nsPDFData::NodeArena& arena, TextMeasureCallback callback,
                     CTextLine* container, float rightLimit, float bottomLimit,
                     MismatchFonts& fonts) {
  if (container->children.size() > 1 && HoldsRightToLeftLine(*container)) {
    SplitMixedDirections(arena, callback, container, rightLimit, bottomLimit, fonts);
    return;
  }
  SplitLines(arena, callback, container, rightLimit, bottomLimit, fonts);
}
