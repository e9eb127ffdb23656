// Line reflow of e-book pages. A line counts as wrapped when the first word of the next line
// would not have fitted after its end: the lines' right edges, the gap before each line's last
// word and the width of the next line's first word tell that without measuring text. Sizes,
// links, vertical gaps and leader runs keep headings, list items and contents entries apart; no
// paragraph reaches over a table of the page, and rows of a table drawn without borders (cells
// lined up after wide gaps) stay apart. A paragraph that goes on at the top of the next
// column is one paragraph. Right-to-left lines are read in a mirror, where they wrap as
// left-to-right lines do.
#include "layout/flow/epub_reflow.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "layout/flow/column_continuation.h"
#include "layout/flow/initials.h"
#include "layout/flow/line_traits.h"
#include "layout/flow/list_markers.h"
#include "layout/flow/mirrored_lines.h"
#include "layout/flow/paragraph_alignment.h"
#include "model/figure_text.h"
#include "model/line_baseline.h"
#include "model/page_area.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// Words differing in size by more than this (points) belong to different paragraphs.
constexpr float kSameSize = 0.6f;
// A line of one word shorter than this (characters) does not start a wrapped paragraph: a
// number, a bullet, a short label.
constexpr std::size_t kShortFirstWord = 4;
// A one-word line this far (points) from the line above's start still continues it...
constexpr float kIndentTolerance = 4;
// ...when its first character is CJK and the offset is within this many of its widths.
constexpr float kCjkIndentChars = 2.5f;
// Gaps between lines: the smaller under this share of the larger while over kGapFloor points,
// or the larger over kGapRatio times the smaller, separate paragraphs.
constexpr float kGapShare = 0.6f;
constexpr float kGapFloor = 6;
constexpr float kGapRatio = 4;
// Gaps both within this (points) of nothing are line boxes that touch or barely overlap, as
// lines set at their font's own pitch do: evenly spaced, whatever rounding left between them.
constexpr float kTouchingGap = 0.5f;
// A two-line paragraph's first line ends within this (points) of the column's right edge.
constexpr float kPairRightSlack = 60;
// Consecutive lines of one paragraph stand less than this many line heights apart, even set
// double-spaced; a wider gap is a break between paragraphs or the room of a picture left out.
constexpr float kPairGapLines = 1.0f;
// A table overlapping a line by less than this share of the line's height (its border drawn
// through the line's box) still stands apart from it.
constexpr float kTableTouchShare = 0.5f;

// A gap between two words of a line wider than this many times their size may part two cells
// of a table drawn without borders.
constexpr float kCellGapSizes = 1.5f;
// Two lines are rows of one table when cells of both start within this (points) of the same
// places...
constexpr float kCellStartTolerance = 1.5f;
// ...this many of them...
constexpr int kAlignedCells = 2;
// ...or one, after gaps this many times the narrowest gap of each line (a justified line widens
// all its gaps alike, however loose it is).
constexpr float kCellGapOverNarrowest = 2.0f;

const CTextWord* Word(const CTextBase* b) { return static_cast<const CTextWord*>(b); }
const CTextWord* First(const CTextLine* l) { return Word(l->words.front()); }
const CTextWord* Second(const CTextLine* l) { return Word(*std::next(l->words.begin())); }
const CTextWord* Last(const CTextLine* l) { return Word(l->words.back()); }
// The line's last run that stands on its baseline: a footnote mark or an exponent ending a line
// tells nothing of the size or the link its text goes on in.
const CTextWord* LastOnBaseline(const CTextLine* l) {
  const nsPDFData::LineBaseline baseline(*l);
  for (auto it = l->words.rbegin(); it != l->words.rend(); ++it) {
    if (baseline.ShiftOf(*Word(*it)) == nsPDFData::RunShift::kOnLine) return Word(*it);
  }
  return Last(l);
}
float Right(const CTextLine* l) { return RightOf(l->rect); }
float Bottom(const CTextLine* l) { return BottomOf(l->rect); }

// The gap between a line's last word and the word before it; 0 for one word.
float LastGap(const CTextLine* l) {
  if (l->words.size() < 2) return 0;
  const CTextWord* last = Last(l);
  const CTextWord* before = Word(*std::prev(l->words.end(), 2));
  return last->rect.x - RightOf(before->rect);
}

// A line of one word shorter than kShortFirstWord characters.
bool IsShortLabel(const CTextLine* l) {
  return l->words.size() < 2 && First(l)->text.size() < kShortFirstWord;
}

bool SameLinkTarget(const CTextWord* x, const CTextWord* y) { return x->linkText == y->linkText; }
bool SameLink(const CTextWord* x, const CTextWord* y) {
  return x->linkKind == y->linkKind && SameLinkTarget(x, y);
}
bool SizesDiffer(const CTextWord* x, const CTextWord* y) {
  return std::abs(x->format.size - y->format.size) > kSameSize;
}

// What of the next line had to fit after a line's end for the line to have gone on: its first
// word, or its first character when that is CJK, since CJK text breaks between any two
// characters and a whole line of it comes as one word.
float FirstBreakWidth(const CTextLine* next) {
  const CTextWord* w = First(next);
  if (!w->text.empty() && IsCjkChar(w->text.front()) && !w->charRects.empty()) {
    return w->charRects.front().width;
  }
  return w->rect.width;
}

// The next line's first word would have fitted after `line`'s end within `right`.
bool WordFitted(const CTextLine* line, const CTextLine* next, float right) {
  return Right(line) + LastGap(line) + FirstBreakWidth(next) < right;
}

// The two vertical gaps around a middle line are too unequal for one paragraph.
bool GapsDiffer(float above, float below) {
  const float smaller = std::min(above, below);
  const float larger = std::max(above, below);
  if (std::fabs(smaller) <= kTouchingGap && std::fabs(larger) <= kTouchingGap) return false;
  if (smaller < kGapShare * larger && smaller > kGapFloor) return true;
  if (smaller <= 0) return larger > 0;
  return larger / smaller > kGapRatio;
}

// Where a cell of a borderless table's row may start: a word after a gap wider than
// kCellGapSizes of its size; where that cell ends (its last word's right, before the next such
// gap or the line's end) and whether it holds figures alone; `uneven` when the gap is wider than
// kCellGapOverNarrowest of the line's narrowest.
struct CellStart {
  float x = 0;
  float end = 0;
  bool figures = true;
  bool uneven = false;
};

std::vector<CellStart> CellStarts(const CTextLine* line) {
  std::vector<float> gaps;
  std::vector<float> cellGaps;
  std::vector<CellStart> starts;
  const CTextWord* previous = nullptr;
  for (const CTextBase* b : line->words) {
    const CTextWord* word = Word(b);
    if (previous != nullptr) {
      const float gap = word->rect.x - RightOf(previous->rect);
      gaps.push_back(gap);
      if (gap > kCellGapSizes * std::max(previous->format.size, word->format.size)) {
        starts.push_back({word->rect.x, 0, true, false});
        cellGaps.push_back(gap);
      }
    }
    if (!starts.empty()) {
      starts.back().end = RightOf(word->rect);
      starts.back().figures = starts.back().figures && IsFigureText(word->text);
    }
    previous = word;
  }
  if (gaps.size() < 2) return starts;
  const float narrowest = *std::min_element(gaps.begin(), gaps.end());
  for (std::size_t i = 0; i < starts.size(); ++i)
    starts[i].uneven = cellGaps[i] >= kCellGapOverNarrowest * narrowest;
  return starts;
}

// Two lines are rows of one table drawn without borders: cells of both start in the same
// places, or cells of figures end there (a column of figures set flush right; the last words of
// justified lines end together too, but they are words), kAlignedCells of them or one after gaps
// wider than the rest of both lines. Such rows are set apart, full as they may be: a
// wrapped sentence's words do not line up so.
bool RowsOfOneTable(const CTextLine* a, const CTextLine* b) {
  const std::vector<CellStart> above = CellStarts(a);
  if (above.empty()) return false;
  int aligned = 0;
  for (const CellStart& x : CellStarts(b)) {
    for (const CellStart& y : above) {
      const bool starts = std::fabs(x.x - y.x) <= kCellStartTolerance;
      const bool figuresEnd =
          x.figures && y.figures && std::fabs(x.end - y.end) <= kCellStartTolerance;
      if (!starts && !figuresEnd) continue;
      if (starts && x.uneven && y.uneven) return true;
      if (++aligned >= kAlignedCells) return true;
    }
  }
  return false;
}

bool HasWords(const CTextLine* l) { return l != nullptr && !l->words.empty(); }

// Takes the lines out of a container; anything else stays in it, in front of the paragraphs.
std::vector<CTextLine*> TakeLines(CTextLine* container) {
  std::vector<CTextLine*> lines;
  for (auto it = container->children.begin(); it != container->children.end();) {
    CTextLine* line = nsPDFData::AsLine(*it);
    if (line != nullptr && line->kind == nsPDFData::kTextLine) {
      lines.push_back(line);
      it = container->children.erase(it);
    } else {
      ++it;
    }
  }
  return lines;
}

// A table of the page stands between the two lines: it overlaps them horizontally and lies
// below the upper line and above the lower one, allowing for borders drawn through their boxes.
// The text above a table and the text below it are never one paragraph, whether the table is
// kept as a picture or left out.
bool TableBetween(const std::vector<RectF>& tables, const CTextLine* upper,
                  const CTextLine* lower) {
  const float left = std::min(upper->rect.x, lower->rect.x);
  const float right = std::max(Right(upper), Right(lower));
  for (const RectF& table : tables) {
    if (std::min(right, RightOf(table)) <= std::max(left, table.x)) continue;
    const bool belowUpper = table.y >= Bottom(upper) - kTableTouchShare * upper->rect.height;
    const bool aboveLower =
        BottomOf(table) <= lower->rect.y + kTableTouchShare * lower->rect.height;
    if (belowUpper && aboveLower) return true;
  }
  return false;
}

// Where each line's run of lines ends: the index of the first later line with a table between
// it and the line before it, or that reads the other way, or the count of lines.
std::vector<std::size_t> RunEnds(const std::vector<CTextLine*>& lines,
                                 const std::vector<LineDirection>& directions,
                                 const std::vector<RectF>& tables) {
  std::vector<std::size_t> ends(lines.size(), lines.size());
  for (std::size_t k = lines.size(); k-- > 1;) {
    const bool apart =
        TableBetween(tables, lines[k - 1], lines[k]) || directions[k - 1] != directions[k];
    ends[k - 1] = apart ? k : ends[k];
  }
  return ends;
}

// The right-to-left lines of a column mirrored about its middle (and back): the wrap tests read
// them as they read left-to-right lines.
void MirrorRightToLeftLines(const std::vector<CTextLine*>& lines,
                            const std::vector<LineDirection>& directions, const RectF& column) {
  std::vector<CTextBase*> mirrored;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (directions[k] == LineDirection::kRightToLeft) mirrored.push_back(lines[k]);
  }
  MirrorLines(mirrored, column.x + RightOf(column));
}

std::vector<RectF> TableRects(const CTextPage& page) {
  std::vector<RectF> rects;
  for (const CPageArea* area : page.tableAreas) {
    if (area != nullptr) rects.push_back(area->rect);
  }
  return rects;
}

}  // namespace

bool IsWrapTriple(const CTextLine* a, const CTextLine* b, const CTextLine* c, bool& keepPair) {
  if (!HasWords(a) || !HasWords(b) || !HasWords(c)) return false;
  if (IsShortLabel(a) || IsShortLabel(b)) return false;
  if (RowsOfOneTable(a, b) || RowsOfOneTable(b, c)) return false;
  const float right = std::max({Right(a), Right(b), Right(c)});
  if (WordFitted(a, b, right)) return false;
  const CTextWord* aEnd = LastOnBaseline(a);
  if (SizesDiffer(aEnd, First(b)) || !SameLink(aEnd, First(b))) return false;
  if (right > Right(b) + LastGap(b) + FirstBreakWidth(c)) return false;
  const CTextWord* bEnd = LastOnBaseline(b);
  if (SizesDiffer(bEnd, First(c)) || !SameLinkTarget(bEnd, First(c))) return false;
  if (c->words.size() > 1) {
    if (Second(c)->rect.x < b->rect.x) return false;
  } else if (std::abs(c->rect.x - b->rect.x) > kIndentTolerance) {
    const CTextWord* w = First(c);
    if (w->text.empty() || !IsCjkChar(w->text.front())) return false;
    const float charWidth = w->charRects.empty() ? 0 : w->charRects.front().width;
    if (c->rect.x - b->rect.x > kCjkIndentChars * charWidth) return false;
  }
  const float above = std::abs(b->rect.y - Bottom(a));
  const float below = std::abs(c->rect.y - Bottom(b));
  if (GapsDiffer(above, below)) {
    if (below < above) keepPair = false;
    return false;
  }
  return !HasLeaderRun(*a) && !HasLeaderRun(*b) && !HasLeaderRun(*c);
}

bool IsWrapContinued(const CTextLine* line, const CTextLine* previous, const CTextLine* next) {
  if (!HasWords(line) || !HasWords(previous) || !HasWords(next)) return false;
  if (previous->words.size() <= 1 && First(previous)->text.size() < kShortFirstWord) return false;
  if (RowsOfOneTable(line, next)) return false;
  if (WordFitted(line, next, std::max({Right(previous), Right(line), Right(next)}))) return false;
  const CTextWord* end = LastOnBaseline(line);
  if (SizesDiffer(end, First(next)) || !SameLinkTarget(end, First(next))) return false;
  if (next->words.size() > 1 && Second(next)->rect.x < line->rect.x) return false;
  if (GapsDiffer(std::abs(line->rect.y - Bottom(previous)), std::abs(next->rect.y - Bottom(line))))
    return false;
  // A contents entry joins nothing, neither as the wrapped line nor as the one that follows.
  return !HasLeaderRun(*line) && !HasLeaderRun(*next);
}

bool IsWrapPair(const CTextLine* a, const CTextLine* b, float columnRight) {
  if (!HasWords(a) || !HasWords(b)) return false;
  if (a->words.size() <= 1 && First(a)->text.size() < kShortFirstWord) return false;
  if (RowsOfOneTable(a, b)) return false;
  if (Right(b) > Right(a) + LastGap(a) + First(b)->rect.width) return false;
  const CTextWord* aEnd = LastOnBaseline(a);
  if (SizesDiffer(aEnd, First(b)) || !SameLinkTarget(aEnd, First(b))) return false;
  if (columnRight > Right(a) + kPairRightSlack) return false;
  if (b->rect.y - Bottom(a) > kPairGapLines * a->rect.height) return false;
  return !HasLeaderRun(*a) && !HasLeaderRun(*b);
}

void ReflowEpubLines(CTextPage* page) {
  if (page == nullptr) return;
  const std::vector<RectF> tables = TableRects(*page);
  for (CTextBase* block : page->blocks) {
    std::vector<CTextLine*> containers;
    for (CTextBase* node : static_cast<CTextLine*>(block)->children) {
      auto* container = static_cast<CTextLine*>(node);
      containers.push_back(container);
      const float columnRight = RightOf(container->rect);
      const std::vector<CTextLine*> lines = TakeLines(container);
      IndentLinesBesideInitials(lines);
      const std::vector<LineDirection> directions =
          ResolvedDirections(std::vector<CTextBase*>(lines.begin(), lines.end()));
      const std::vector<std::size_t> runEnds = RunEnds(lines, directions, tables);
      MirrorRightToLeftLines(lines, directions, container->rect);
      std::size_t i = 0;
      while (i < lines.size()) {
        // No paragraph reaches over a table.
        const std::size_t n = runEnds[i];
        CTextLine* a = lines[i];
        CTextLine* b = i + 1 < n ? lines[i + 1] : nullptr;
        CTextLine* c = i + 2 < n ? lines[i + 2] : nullptr;
        bool keepPair = true;
        std::size_t end = i + 1;
        if (IsWrapTriple(a, b, c, keepPair)) {
          end = i + 3;
          while (end < n && IsWrapContinued(lines[end - 1], lines[end - 2], lines[end])) ++end;
        } else if (b != nullptr && keepPair && IsWrapPair(a, b, columnRight)) {
          end = i + 2;
        }
        CTextLine* paragraph = page->arena.Make<CTextLine>(nsPDFData::kTextFormattedParagraph);
        for (std::size_t k = i; k < end; ++k) paragraph->children.push_back(lines[k]);
        container->children.push_back(paragraph);
        i = end;
      }
      MirrorRightToLeftLines(lines, directions, container->rect);
      for (CTextBase* child : container->children) RecomputeBounds(static_cast<CTextLine*>(child));
      // Measured again from their words, the lines beside an initial are indented again.
      IndentLinesBesideInitials(lines);
      const TextReach span = ColumnTextReach(*container);
      std::vector<CTextLine*> paragraphs;
      for (CTextBase* child : container->children) {
        auto* paragraph = static_cast<CTextLine*>(child);
        paragraph->alignment = ReadParagraphAlignment(*paragraph, span);
        paragraphs.push_back(paragraph);
      }
      // As in the Word flow, the column's justified text tells what a paragraph alone does not.
      AlignByColumnJustifiedText(paragraphs, span);
    }
    // Right-to-left columns read from the right one; a paragraph is not followed across them.
    auto* whole = static_cast<CTextLine*>(block);
    if (containers.size() > 1 && BlockReadsRightToLeft(*whole)) {
      whole->children.reverse();
      continue;
    }
    // After the alignments are read: a joined paragraph keeps the one its first piece shows.
    JoinParagraphsAcrossColumns(containers);
  }
}
