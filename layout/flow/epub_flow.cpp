// The flow of e-book pages. Raw blocks (one line each) are judged pair by pair in content
// order: pieces and duplicates of one line are joined, a drop cap joins the line it starts and
// only outsized lines float; overlapping blocks and columns are joined; overlapping lines are
// merged or re-spaced; column sections are found as for Word pages; then the page is sorted for
// reading and emptied containers go.
#include "layout/flow/epub_flow.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "layout/flow/block_merging.h"
#include "layout/flow/block_overlaps.h"
#include "layout/flow/column_sections.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/initials.h"
#include "layout/flow/merge_lines.h"

using flow::SafeRatio;
using namespace dropcaps;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

using NodeIterator = nsPDFData::NodeList::iterator;

// Blocks overlapping by this share of the shorter height stand on one line...
constexpr float kSameLine = 0.9f;
// ...and the taller, this many times taller, is aligned to the shorter one.
constexpr float kTallerOnLine = 1.3f;
// Word sizes within this (points) count as one size for the alignment.
constexpr float kSameSize = 0.1f;
// Blocks of one band overlapping horizontally by more than this (points) may be one text
// painted twice.
constexpr float kRepaintOverlap = 1;
// A single word shorter than this is an initial letter.
constexpr std::size_t kInitialLetter = 2;
// Columns overlapping by this share of the shorter height, and apart by less than
// kColumnTouch points, are one column.
constexpr float kColumnBand = 0.8f;
constexpr float kColumnTouch = -4;
// Lines overlapping vertically by more than this share of the shorter height share a place.
constexpr float kLineBand = 0.8f;
// Lines sharing a place and overlapping by more than this share of the narrower width may
// repeat each other; up to kLineSideBySide of it they are pieces of one line.
constexpr float kLineDuplicate = 0.5f;
constexpr float kLineSideBySide = 0.8f;
// Single-column blocks stacked closer than this share of the upper block's last line height
// hold lines of one paragraph that the extraction left apart: they become one column.
constexpr float kStackedGapShare = 0.5f;

CTextLine* L(CTextBase* b) { return static_cast<CTextLine*>(b); }

// Applies `visit` to every word of a block.
template <typename Visit>
void ForEachWord(CTextLine* block, Visit visit) {
  for (CTextBase* container : block->children) {
    for (CTextBase* line : L(container)->children) {
      for (CTextBase* word : L(line)->words) visit(static_cast<CTextWord*>(word));
    }
  }
}

bool HasOneLineAtMost(CTextLine* block) {
  if (block->children.size() > 1) return false;
  return block->children.empty() || L(block->children.front())->children.size() <= 1;
}

float LargestWordSize(CTextLine* block) {
  float largest = 0;
  ForEachWord(block, [&](CTextWord* w) { largest = std::max(largest, w->format.size); });
  return largest;
}

// Every word of both blocks has the first word's PDF font.
bool OneFont(CTextLine* a, CTextLine* b) {
  const CTextWord* first = FirstWord(FirstLineOf(a));
  if (first == nullptr) return false;
  bool same = true;
  auto check = [&](CTextWord* w) { same = same && w->format.fontName == first->format.fontName; };
  ForEachWord(a, check);
  ForEachWord(b, check);
  return same;
}

// Gives `from`'s y and height to every word, line and container of `to` and to `to` itself.
void TakeVerticalPlace(const CTextLine* from, CTextLine* to) {
  const float y = from->rect.y;
  const float h = from->rect.height;
  auto place = [&](CTextBase* node) {
    node->rect.y = y;
    node->rect.height = h;
  };
  for (CTextBase* container : to->children) {
    for (CTextBase* line : L(container)->children) {
      for (CTextBase* word : L(line)->words) place(word);
      place(line);
    }
    place(container);
  }
  place(to);
}

// A drop cap (or tall first word) in `a` and its line in `b`: b's first line joins a's. A heading
// word keeps the union of both lines; an initial takes the place of the text line, and begins its
// first word unless a blank follows it.
PairStep JoinDropCap(const CTextPage& page, CTextLine* a, CTextLine* b) {
  CTextLine* al = FirstLineOf(a);
  CTextLine* bl = FirstLineOf(b);
  CTextWord* aw = FirstWord(al);
  const CTextWord* bw = FirstWord(bl);
  const bool keepUnion = al->words.size() > 1 ||
                         (aw->text.size() > kInitialWordLength && bw->text.size() < kShortWord);
  if (!keepUnion) {
    al->words.clear();
    PutInitialBeforeLine(*aw, *bl, LineBelowBesideInitial(PageTextLines(page), al->rect, *bl));
  }
  al->words.splice(al->words.end(), bl->words);
  al->rect = UnionRect(al->rect, bl->rect);
  if (!keepUnion) {
    al->rect.y = bl->rect.y;
    al->rect.height = bl->rect.height;
  }
  FirstParagraph(a)->rect = al->rect;
  a->rect = al->rect;
  return PairStep::kSecondGone;
}

PairStep DropCapsAndPieces(CTextPage* page, CTextLine* a, CTextLine* b, const FlowRect& inter) {
  const float minW = std::min(a->rect.width, b->rect.width);
  const bool bRight = b->rect.x > a->rect.x;
  if (SafeRatio(a->rect.height, b->rect.height) > kDropCapHeightRatio && bRight) {
    if (FirstWord(FirstLineOf(a))->format.size >= kDropCapMinSize &&
        inter.width <= kDropCapOverlapShare * minW) {
      return JoinDropCap(*page, a, b);
    }
    return PairStep::kNext;
  }
  if (SafeRatio(b->rect.height, a->rect.height) > kDropCapHeightRatio && bRight) {
    CTextLine* bl = FirstLineOf(b);
    const CTextWord* bw = FirstWord(bl);
    if (bw->format.size >= kDropCapMinSize ||
        (bl->words.size() == 1 && bw->text.size() < kInitialLetter)) {
      FloatFirstLine(page, b);
      return PairStep::kSecondGone;
    }
    return PairStep::kNext;
  }
  return StepAfterPieces(JoinLinePieces(page, a, b, inter));
}

PairStep JudgeEpubPair(CTextPage* page, CTextLine* a, CTextLine* b) {
  if (!FirstWord(FirstLineOf(a)) || !FirstWord(FirstLineOf(b))) return PairStep::kNext;
  FlowRect inter = IntersectRect(b->rect, a->rect);
  float minH = std::min(a->rect.height, b->rect.height);
  const float maxH = std::max(a->rect.height, b->rect.height);
  if (inter.height > kSameLine * minH && maxH > kTallerOnLine * minH) {
    AlignSameLineBlocks(a, b);
    inter = IntersectRect(b->rect, a->rect);
    minH = std::min(a->rect.height, b->rect.height);
  }
  if (!(inter.height > kSameBand * minH)) return PairStep::kNext;
  // Only blocks painted over each other can repeat text: side by side, a block whose words
  // recur earlier in the line (the same word twice in a sentence) is text of its own.
  if (inter.width > kRepaintOverlap) {
    if (MergeBlockLines(a, b, nsPDFData::CellMark::kNone)) {
      RecomputeBounds(a);
      return PairStep::kSecondGone;
    }
    const ContainResult contain = FirstLinesContain(a, b);
    if (contain.found) {
      if (contain.yContainsX) return PairStep::kFirstGone;
      return PairStep::kSecondGone;
    }
  }
  return DropCapsAndPieces(page, a, b, inter);
}

// Moves H's words into G (in front when G lies right of H) and gives G the rectangle of both.
void JoinSideBySideLines(CTextLine* g, CTextLine* h) {
  const float top = std::min(g->rect.y, h->rect.y);
  const float bottom = std::max(BottomOf(g->rect), BottomOf(h->rect));
  if (g->rect.x > h->rect.x) {
    g->words.splice(g->words.begin(), h->words);
  } else {
    g->words.splice(g->words.end(), h->words);
  }
  g->rect = UnionRect(g->rect, h->rect);
  g->rect.y = top;
  g->rect.height = bottom - top;
}

// Lines of one container sharing a place: repeated text merges, side-by-side pieces join.
void JoinOverlappingLines(CTextLine* container) {
  auto& lines = container->children;
  lines.sort(LessByTop);
  NodeIterator gi = lines.begin();
  while (gi != lines.end()) {
    NodeIterator hi = std::next(gi);
    if (hi == lines.end()) break;
    if (IsTable(*gi) || IsTable(*hi)) {
      gi = hi;
      continue;
    }
    CTextLine* g = L(*gi);
    CTextLine* h = L(*hi);
    const FlowRect inter = IntersectRect(g->rect, h->rect);
    const float minH = std::min(g->rect.height, h->rect.height);
    const float minW = std::min(g->rect.width, h->rect.width);
    bool joined = false;
    if (inter.height > kLineBand * minH) {
      if (inter.width > kLineDuplicate * minW && MergeLineWords(g, h, nsPDFData::CellMark::kNone)) {
        joined = true;
      } else if (inter.width <= kLineSideBySide * minW) {
        JoinSideBySideLines(g, h);
        joined = true;
      }
    }
    if (joined) {
      lines.erase(hi);
    } else {
      gi = hi;
    }
  }
}

// Runs of lines that touch or overlap vertically are laid out again by their measured heights.
void RespaceTouchingRuns(CTextLine* container, TextMeasureCallback measure) {
  std::vector<CTextLine*> run;
  auto flush = [&] {
    if (run.size() >= 2)
      RespaceLines(run, run.front()->rect.y, BottomOf(run.back()->rect), measure);
    run.clear();
  };
  for (CTextBase* node : container->children) {
    CTextLine* line = L(node);
    if (!run.empty() && IntersectRect(run.back()->rect, line->rect).height < 0) flush();
    run.push_back(line);
  }
  flush();
}

// The one column of a block that has exactly one, else null.
CTextLine* SingleColumn(CTextBase* block) {
  CTextLine* b = L(block);
  return b->children.size() == 1 ? L(b->children.front()) : nullptr;
}

// Joins closely stacked single-column blocks that overlap horizontally, so that the reflow
// sees the lines of a paragraph in one column; wider gaps keep paragraphs apart.
void JoinStackedColumns(CTextPage* page) {
  auto& blocks = page->blocks;
  blocks.sort(LessByTop);
  NodeIterator ui = blocks.begin();
  while (ui != blocks.end()) {
    NodeIterator ti = std::next(ui);
    if (ti == blocks.end()) break;
    CTextLine* upper = SingleColumn(*ui);
    CTextLine* lower = SingleColumn(*ti);
    bool joined = false;
    if (upper != nullptr && lower != nullptr && !upper->children.empty()) {
      upper->children.sort(LessByTop);
      const CTextBase* lastLine = upper->children.back();
      const float gap = lower->rect.y - BottomOf(upper->rect);
      joined = gap < kStackedGapShare * lastLine->rect.height &&
               OverlapWidth(upper->rect, lower->rect) > 0 && !IsTable(lastLine);
    }
    if (joined) {
      upper->children.splice(upper->children.end(), lower->children);
      upper->rect = UnionRect(upper->rect, lower->rect);
      L(*ui)->rect = UnionRect(L(*ui)->rect, L(*ti)->rect);
      blocks.erase(ti);
    } else {
      ui = ti;
    }
  }
}

// Sorts for reading; lines without words, then emptied containers and blocks, go.
void SortAndPrune(CTextPage* page) {
  auto& blocks = page->blocks;
  blocks.sort(LessByTop);
  for (NodeIterator bi = blocks.begin(); bi != blocks.end();) {
    CTextLine* block = L(*bi);
    block->children.sort(LessByLeft);
    for (NodeIterator ci = block->children.begin(); ci != block->children.end();) {
      CTextLine* container = L(*ci);
      container->children.sort(LessByTop);
      for (NodeIterator li = container->children.begin(); li != container->children.end();) {
        CTextLine* line = AsLine(*li);
        if (line != nullptr && line->kind == nsPDFData::kTextLine && line->words.empty()) {
          li = container->children.erase(li);
        } else {
          ++li;
        }
      }
      if (container->children.empty()) {
        ci = block->children.erase(ci);
      } else {
        ++ci;
      }
    }
    if (block->children.empty()) {
      bi = blocks.erase(bi);
    } else {
      ++bi;
    }
  }
}

}  // namespace

void AlignSameLineBlocks(CTextLine* a, CTextLine* b) {
  if (!HasOneLineAtMost(a) || !HasOneLineAtMost(b) || !OneFont(a, b)) return;
  if (std::abs(LargestWordSize(a) - LargestWordSize(b)) > kSameSize) return;
  if (a->rect.height < b->rect.height) {
    TakeVerticalPlace(a, b);
  } else {
    TakeVerticalPlace(b, a);
  }
}

void MergeEpubBlocks(CTextPage* page) {
  WalkBlockPairs(page, [page](CTextLine* a, CTextLine* b) { return JudgeEpubPair(page, a, b); });
}

void MergeEpubColumns(CTextLine* block) {
  auto& columns = block->children;
  columns.sort(LessByLeft);
  NodeIterator qi = columns.begin();
  while (qi != columns.end()) {
    NodeIterator ri = std::next(qi);
    if (ri == columns.end()) break;
    CTextLine* q = L(*qi);
    CTextLine* r = L(*ri);
    const FlowRect inter = IntersectRect(q->rect, r->rect);
    const float minH = std::min(q->rect.height, r->rect.height);
    if (inter.width > 0 || (inter.height > kColumnBand * minH && inter.width > kColumnTouch)) {
      q->children.splice(q->children.end(), r->children);
      q->rect = UnionRect(q->rect, r->rect);
      columns.erase(ri);
    } else {
      qi = ri;
    }
  }
}

void ResolveEpubLineOverlaps(CTextPage* page) {
  for (CTextBase* block : page->blocks) {
    for (CTextBase* node : L(block)->children) {
      CTextLine* container = L(node);
      JoinInitialsToTheirLines(*container);
      JoinOverlappingLines(container);
      RespaceTouchingRuns(container, page->measureCallback);
      RecomputeBounds(container);
    }
  }
}

void BuildEpubFlow(CTextPage* page) {
  if (page == nullptr || page->blocks.empty()) return;
  MergeEpubBlocks(page);
  MergeOverlappingBlocks(page);
  for (CTextBase* block : page->blocks) MergeEpubColumns(L(block));
  ResolveEpubLineOverlaps(page);
  BuildColumnSections(page);
  SortAndPrune(page);
  JoinStackedColumns(page);
}
