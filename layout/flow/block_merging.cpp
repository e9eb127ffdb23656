// Block merging: text extraction hands over one block per line, and a line painted in pieces
// (a drop cap, a word set apart, a run in another colour) arrives as several; right-to-left
// text paints its pieces from the right. Neighbouring blocks that share a band are judged pair
// by pair: duplicates and pieces are joined, drop caps and outsized initials leave for floating
// items; then blocks overlapping vertically, and inside a band paragraphs overlapping
// horizontally, become one.
#include "layout/flow/block_merging.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/merge_lines.h"
#include "layout/flow/mirrored_lines.h"
#include "layout/flow/stretched_rows.h"
#include "layout/flow/table_placement.h"

using flow::SafeRatio;
using namespace dropcaps;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

using BlockIterator = nsPDFData::NodeList::iterator;

// Blocks sharing a band (kSameBand) that overlap by this share of the shorter one's height
// overlap nearly fully: no drop cap there.
constexpr float kNearlyFullBand = 0.95f;
// Blocks overlapping horizontally by more than this (points) may hold duplicated text.
constexpr float kDuplicateOverlap = 1;
// Pieces of one line overlap by less than this share of the narrower and less than
// kPieceOverlap points, and the next starts within kPieceGap points of the first's end.
constexpr float kPieceOverlapShare = 0.2f;
constexpr float kPieceOverlap = 10;
constexpr float kPieceGap = 20;
// A piece this many times taller than the other floats instead of joining.
constexpr float kOutsizedPiece = 2.5f;
// Blocks overlapping vertically by more than this (points) are one block.
constexpr float kBlockOverlap = 1;

CTextLine* L(CTextBase* b) { return static_cast<CTextLine*>(b); }

// Where the moved words go in the line that takes them: after its words or before them.
enum class JoinAt { kBack, kFront };

// Moves `from`'s words into `into` and gives the block of `into` and its first paragraph the
// joined rectangle.
void JoinLineInto(CTextLine* blockA, CTextLine* into, CTextLine* from, JoinAt at) {
  if (at == JoinAt::kFront) {
    into->words.splice(into->words.begin(), from->words);
  } else {
    into->words.splice(into->words.end(), from->words);
  }
  into->rect = UnionRect(from->rect, into->rect);
  FirstParagraph(blockA)->rect = into->rect;
  blockA->rect = into->rect;
}

// The drop-cap tests of one pair (neither fully overlapping); nothing when neither block starts
// with a drop cap, and the pair is to be judged as pieces of one line.
std::optional<PairStep> DropCaps(CTextPage* page, CTextLine* a, CTextLine* b,
                                 const FlowRect& inter) {
  CTextLine* al = FirstLineOf(a);
  CTextLine* bl = FirstLineOf(b);
  CTextWord* aw = FirstWord(al);
  CTextWord* bw = FirstWord(bl);
  float minW = std::min(a->rect.width, b->rect.width);
  if (SafeRatio(a->rect.height, b->rect.height) > kDropCapHeightRatio && b->rect.x > a->rect.x) {
    if (aw->format.size < kDropCapMinSize || inter.width > kDropCapOverlapShare * minW)
      return PairStep::kNext;
    if (al->words.size() > 1 ||
        (aw->text.size() > kInitialWordLength && bw->text.size() < kShortWord)) {
      JoinLineInto(a, al, bl, JoinAt::kBack);
      return PairStep::kSecondGone;
    }
    FloatFirstLine(page, a);
    return PairStep::kFirstGone;
  }
  if (SafeRatio(b->rect.height, a->rect.height) > kDropCapHeightRatio && b->rect.x > a->rect.x) {
    if (bw->format.size >= kDropCapMinSize || (bl->words.size() == 1 && bw->text.size() <= 1)) {
      FloatFirstLine(page, b);
      return PairStep::kSecondGone;
    }
    return PairStep::kNext;
  }
  return std::nullopt;
}

PairStep JudgePair(CTextPage* page, CTextLine* a, CTextLine* b) {
  // Every test below reads the first line and first word of both blocks.
  if (!FirstWord(FirstLineOf(a)) || !FirstWord(FirstLineOf(b))) return PairStep::kNext;
  FlowRect inter = IntersectRect(b->rect, a->rect);
  float minH = std::min(a->rect.height, b->rect.height);
  bool nearlyFull = inter.height > kNearlyFullBand * minH;
  if (!(inter.height > kSameBand * minH)) return PairStep::kNext;
  if (inter.width > kDuplicateOverlap) {
    if (MergeBlockLines(a, b, nsPDFData::CellMark::kNone)) {
      RecomputeBounds(a);
      return PairStep::kSecondGone;
    }
    ContainResult contain = FirstLinesContain(a, b);
    if (contain.found) {
      if (!contain.yContainsX) {
        return PairStep::kSecondGone;
      }
      return PairStep::kFirstGone;
    }
  }
  if (!nearlyFull) {
    if (const std::optional<PairStep> step = DropCaps(page, a, b, inter)) return *step;
  }
  return StepAfterPieces(JoinLinePieces(page, a, b, inter));
}

// The next piece `b` of a line starts to the right of `a`, within kPieceGap of its end: pieces of
// left-to-right text as it is written.
bool FollowsOnTheRight(const CTextLine& a, const CTextLine& b) {
  return b.rect.x > a.rect.x && b.rect.x < RightOf(a.rect) + kPieceGap;
}

// The mirror image, for right-to-left text written from its right end: `b` ends to the left of
// `a`'s end, within kPieceGap of its start (a paragraph's first word painted before the rest
// of its first line).
bool FollowsOnTheLeft(const CTextLine& a, const CTextLine& b) {
  if (!(RightOf(b.rect) < RightOf(a.rect) && RightOf(b.rect) > a.rect.x - kPieceGap)) return false;
  return DirectionOfLine(FirstLineOf(&a)) == LineDirection::kRightToLeft ||
         DirectionOfLine(FirstLineOf(&b)) == LineDirection::kRightToLeft;
}

}  // namespace

// Unlinks a block's first line from its paragraph and hands it to a new floating item.
void FloatFirstLine(CTextPage* page, CTextLine* block) {
  CTextLine* paragraph = FirstParagraph(block);
  CTextLine* line = FirstLineOf(block);
  paragraph->children.pop_front();
  AddFloatItem(page, line, line->rect);
}

PieceJoin JoinLinePieces(CTextPage* page, CTextLine* a, CTextLine* b, const FlowRect& inter) {
  float minW = std::min(a->rect.width, b->rect.width);
  if (!(inter.width < kPieceOverlapShare * minW && inter.width < kPieceOverlap &&
        (FollowsOnTheRight(*a, *b) || FollowsOnTheLeft(*a, *b)) &&
        BlockItemRange(b).lowest == BlockItemRange(a).highest + 1)) {
    return PieceJoin::kNotPieces;
  }
  CTextLine* al = FirstLineOf(a);
  CTextLine* bl = FirstLineOf(b);
  if (bl->rect.height < al->rect.height &&
      SafeRatio(al->rect.height, bl->rect.height) > kOutsizedPiece) {
    FloatFirstLine(page, a);
    return PieceJoin::kFirstFloated;
  }
  if (bl->rect.height >= al->rect.height &&
      SafeRatio(bl->rect.height, al->rect.height) > kOutsizedPiece) {
    FloatFirstLine(page, b);
    return PieceJoin::kSecondGone;
  }
  JoinLineInto(a, al, bl, al->rect.x > bl->rect.x ? JoinAt::kFront : JoinAt::kBack);
  return PieceJoin::kSecondGone;
}

PairStep StepAfterPieces(PieceJoin join) {
  switch (join) {
    case PieceJoin::kNotPieces: return PairStep::kNext;
    case PieceJoin::kSecondGone: return PairStep::kSecondGone;
    case PieceJoin::kFirstFloated: return PairStep::kFirstGone;
  }
  return PairStep::kNext;
}

void WalkBlockPairs(CTextPage* page, const std::function<PairStep(CTextLine*, CTextLine*)>& judge) {
  auto& blocks = page->blocks;
  SortByContentOrder(blocks);
  BlockIterator a = blocks.begin();
  while (a != blocks.end()) {
    BlockIterator b = std::next(a);
    if (b == blocks.end()) break;
    switch (judge(L(*a), L(*b))) {
      case PairStep::kNext: a = b; break;
      case PairStep::kSecondGone: blocks.erase(b); break;
      case PairStep::kFirstGone: a = blocks.erase(a); break;
    }
  }
}

void MergeBlocksAndDropCaps(CTextPage* page) {
  JoinStretchedRows(*page);
  WalkBlockPairs(page, [page](CTextLine* a, CTextLine* b) { return JudgePair(page, a, b); });
}

void MergeOverlappingBlocks(CTextPage* page) {
  auto& blocks = page->blocks;
  blocks.sort(LessByTop);
  BlockIterator ai = blocks.begin();
  while (ai != blocks.end()) {
    BlockIterator bi = std::next(ai);
    if (bi == blocks.end()) break;
    CTextLine* a = L(*ai);
    CTextLine* b = L(*bi);
    if (!(OverlapHeight(b->rect, a->rect) > kBlockOverlap)) {
      ai = bi;
      continue;
    }
    CTextLine* aFirst = FirstParagraph(a);
    if (aFirst && IsTable(FirstChild(aFirst))) {
      b->children.splice(b->children.end(), a->children);
      b->rect = UnionRect(b->rect, a->rect);
      ai = blocks.erase(ai);
    } else {
      a->children.splice(a->children.end(), b->children);
      a->rect = UnionRect(b->rect, a->rect);
      blocks.erase(bi);
    }
  }
}

void MergeOverlappingChildren(CTextLine* block) {
  auto& paragraphs = block->children;
  paragraphs.sort(LessByLeft);
  BlockIterator ai = paragraphs.begin();
  while (ai != paragraphs.end()) {
    BlockIterator bi = std::next(ai);
    if (bi == paragraphs.end()) break;
    CTextLine* a = L(*ai);
    CTextLine* b = L(*bi);
    if (OverlapWidth(b->rect, a->rect) > 0) {
      a->children.splice(a->children.end(), b->children);
      a->rect = UnionRect(b->rect, a->rect);
      paragraphs.erase(bi);
    } else {
      ai = bi;
    }
  }
}
