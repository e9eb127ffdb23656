// The text of a kept table moves from the page flow into its cells. Each cell takes views of the
// blocks that lie in it (a block running on past the cell's right edge is split there, since the
// flow may have joined words of neighbouring cells into one line); blocks that repeat one another
// (text drawn twice for a bold effect) are merged or dropped, and pieces of one line that the flow
// kept apart are joined again; what is left becomes the cell's paragraph. The words that moved
// are marked, and a last sweep takes them out of the page's own blocks.
#include "layout/tables/cell_contents.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_set>

#include "layout/flow/flow_geometry.h"
#include "layout/flow/merge_lines.h"
#include "model/geometry.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineView;
using nsPDFData::CTextWord;

namespace {

// A block belongs to a cell when over this share of its height lies in the cell...
constexpr float kCellBlockHeightShare = 0.5f;
// ...and over this share of its width (a block may run on into the next cell).
constexpr float kCellBlockWidthShare = 0.1f;
// Two cell blocks overlapping by over this share of the shorter one's height are on one line.
constexpr float kSameLineShare = 0.8f;
// Blocks side by side on one line are one when their overlap is under this share of the narrower
// width and under kSideBySideOverlap points: pieces of one line the flow kept apart.
constexpr float kSideBySideShare = 0.2f;
constexpr float kSideBySideOverlap = 10;
// Cell blocks overlapping by less than this share of the shorter one's height start a new line.
constexpr float kCellLineShare = 0.4f;

float WordCentre(const CTextBase* word) { return word->rect.x + 0.5f * word->rect.width; }

// The table a block holds when it is a table placed on its own (one paragraph holding only the
// table): a table nested in a cell of the table being filled.
const nsPDFData::CLogicTable* NestedTableOf(const CTextBase* block) {
  const CTextLine* paragraph = FirstParagraph(block);
  if (paragraph == nullptr || paragraph->children.size() != 1) return nullptr;
  return nsPDFData::AsTable(paragraph->children.front());
}

// Every word of a container tree.
template <typename Visit>
void ForEachWord(CTextBase* node, Visit visit) {
  CTextLine* c = nsPDFData::AsLine(node);
  if (c == nullptr) return;
  for (CTextBase* w : c->words) {
    if (CTextWord* word = nsPDFData::AsWord(w)) visit(word);
  }
  for (CTextBase* child : c->children) ForEachWord(child, visit);
}

bool AnyFirstParagraphWord(const CTextLine* block, bool (*test)(float centre, float edge),
                           float edge) {
  const CTextLine* par = FirstParagraph(block);
  if (par == nullptr) return false;
  for (const CTextBase* lineBase : par->children) {
    const CTextLine* line = nsPDFData::AsLine(lineBase);
    if (line == nullptr) continue;
    for (const CTextBase* word : line->words) {
      if (test(WordCentre(word), edge)) return true;
    }
  }
  return false;
}

struct ItemRange {
  int low = INT_MAX;
  int high = INT_MIN;
};

ItemRange ItemRangeOf(CTextBase* block) {
  ItemRange r;
  ForEachWord(block, [&r](CTextWord* w) {
    r.low = std::min(r.low, w->itemNo);
    r.high = std::max(r.high, w->itemNo);
  });
  return r;
}

// Moves N's first line into P's first line (side by side in one cell line).
void JoinSideBySide(CTextLine* P, CTextLine* N) {
  CTextLine* pl = FirstLineOf(P);
  CTextLine* nl = FirstLineOf(N);
  if (pl->rect.x <= nl->rect.x) {
    pl->words.splice(pl->words.end(), nl->words);
  } else {
    pl->words.splice(pl->words.begin(), nl->words);
  }
  const RectF joined = UnionRect(pl->rect, nl->rect);
  pl->rect = joined;
  FirstParagraph(P)->rect = joined;
  P->rect = joined;
}

// What became of two overlapping cell blocks on one line.
enum class RepeatOutcome { kNone, kMergedIntoFirst, kSecondDropped, kFirstDropped };

// Two overlapping blocks on one line are often one text drawn twice: their lines merge, or the
// block one holds the other's first line in is dropped. Dropped blocks have their words marked
// here; the caller takes them out of its list.
RepeatOutcome ResolveRepeatedBlocks(CTextLine* first, CTextLine* second) {
  if (MergeBlockLines(first, second, nsPDFData::CellMark::kDuplicate)) {
    DiscardCellBlock(second);
    RecomputeBounds(first);
    return RepeatOutcome::kMergedIntoFirst;
  }
  const ContainResult contained = FirstLinesContain(first, second);
  if (!contained.found) return RepeatOutcome::kNone;
  if (!contained.yContainsX) {
    DiscardCellBlock(second);
    return RepeatOutcome::kSecondDropped;
  }
  DiscardCellBlock(first);
  return RepeatOutcome::kFirstDropped;
}

// Whether `second` continues `first`'s line to the right: they barely overlap (by overlapWidth)
// and its words follow first's directly in content order.
bool ContinuesLine(const CTextLine* first, const CTextLine* second, float overlapWidth,
                   const ItemRange& firstRange, const ItemRange& secondRange) {
  return overlapWidth < kSideBySideShare * std::min(second->rect.width, first->rect.width) &&
         overlapWidth < kSideBySideOverlap && second->rect.x > first->rect.x &&
         FirstLineOf(first) != nullptr && FirstLineOf(second) != nullptr &&
         firstRange.high != INT_MIN && secondRange.low == firstRange.high + 1;
}

}  // namespace

RectF CellRect(const CLogicCell& cell, const nsPDFData::CLogicTable& table) {
  const float left = table.colBounds[cell.firstCol - 1];
  const float top = table.rowBounds[cell.firstRow - 1];
  const float right = table.colBounds[cell.lastCol];
  const float bottom = table.rowBounds[cell.lastRow];
  return {left, top, right - left, bottom - top};
}

bool HasWordCentreLeftOf(const CTextLine* block, const RectF& cellRect) {
  return AnyFirstParagraphWord(
      block, [](float c, float edge) { return c <= edge; }, RightOf(cellRect));
}

bool HasWordCentreRightOf(const CTextLine* block, const RectF& cellRect) {
  return AnyFirstParagraphWord(
      block, [](float c, float edge) { return c > edge; }, RightOf(cellRect));
}

CTextLine* SplitBlockAtCellEdge(nsPDFData::NodeArena& arena, const RectF& cellRect,
                                CTextLine* block) {
  CTextLine* par = FirstParagraph(block);
  if (par == nullptr) return nullptr;
  const float edge = RightOf(cellRect);
  CTextLineView* newBlock = arena.Make<CTextLineView>(nsPDFData::kTextBlock);
  newBlock->firstItemNo = block->firstItemNo;
  CTextLineView* newPar = arena.Make<CTextLineView>(nsPDFData::kTextParagraph);
  newBlock->children.push_back(newPar);
  newPar->firstItemNo = par->firstItemNo;
  bool movedAny = false;
  for (auto it = par->children.begin(); it != par->children.end();) {
    CTextLine* line = nsPDFData::AsLine(*it);
    if (line == nullptr) {
      ++it;
      continue;
    }
    CTextLine* newLine = nullptr;
    while (!line->words.empty() && WordCentre(line->words.front()) <= edge) {
      if (newLine == nullptr) {
        newLine = arena.Make<CTextLineView>(nsPDFData::kTextLine);
        newLine->firstItemNo = line->firstItemNo;
        newPar->children.push_back(newLine);
      }
      newLine->words.push_back(line->words.front());
      line->words.pop_front();
      movedAny = true;
    }
    if (line->words.empty()) {
      it = par->children.erase(it);
    } else {
      ++it;
    }
  }
  if (par->children.empty()) block->children.remove(par);
  if (!movedAny) return nullptr;
  RecomputeBounds(newBlock);
  return newBlock;
}

namespace {

// Moves the block at `at` from `copies` to the end of `cellBlocks` (its list node with it) and
// returns the block after it in `copies`.
BlockList::iterator MoveBlockTo(BlockList& cellBlocks, BlockList& copies, BlockList::iterator at) {
  const auto next = std::next(at);
  cellBlocks.splice(cellBlocks.end(), copies, at);
  return next;
}

}  // namespace

void CollectCellBlocks(const CLogicCell& cell, const nsPDFData::CLogicTable& table, RectF& cellRect,
                       BlockList& copies, BlockList& cellBlocks) {
  cellRect = CellRect(cell, table);
  const float top = cellRect.y, bottom = BottomOf(cellRect);
  for (auto it = copies.begin(); it != copies.end();) {
    CTextLine* block = nsPDFData::AsLine(*it);
    if (BottomOf(block->rect) < top) {
      ++it;
      continue;
    }
    if (block->rect.y > bottom) break;
    if (const nsPDFData::CLogicTable* nested = NestedTableOf(block)) {
      // A nested table has no words to place: it goes whole into the cell it lies in.
      if (LiesMostlyIn(nested->rect, cellRect)) {
        it = MoveBlockTo(cellBlocks, copies, it);
      } else {
        ++it;
      }
      continue;
    }
    if (!(OverlapHeight(block->rect, cellRect) > kCellBlockHeightShare * block->rect.height) ||
        !(OverlapWidth(block->rect, cellRect) > kCellBlockWidthShare * block->rect.width) ||
        block->children.size() > 1 || !HasWordCentreLeftOf(block, cellRect)) {
      ++it;
      continue;
    }
    if (HasWordCentreRightOf(block, cellRect)) {
      if (CTextLine* lead = SplitBlockAtCellEdge(cellBlocks.arena(), cellRect, block)) {
        cellBlocks.push_back(lead);
        if (block->children.empty()) {
          it = copies.erase(it);
        } else {
          RecomputeBounds(block);
          ++it;
        }
        continue;
      }
    }
    it = MoveBlockTo(cellBlocks, copies, it);
  }
}

void DiscardCellBlock(CTextBase* block) {
  ForEachWord(block, [](CTextWord* w) { w->cellMark = nsPDFData::CellMark::kDuplicate; });
}

void MergeCellBlocks(BlockList& cellBlocks) {
  // Nested tables never repeat or continue a line of text: they stay out of the merging.
  BlockList tables(cellBlocks.arena());
  for (auto it = cellBlocks.begin(); it != cellBlocks.end();) {
    auto next = std::next(it);
    if (NestedTableOf(*it) != nullptr) tables.splice(tables.end(), cellBlocks, it);
    it = next;
  }
  MergeTextBlocks(cellBlocks);
  cellBlocks.splice(cellBlocks.end(), tables);
}

void MergeTextBlocks(BlockList& cellBlocks) {
  SortByContentOrder(cellBlocks);
  if (cellBlocks.size() < 2) return;
  auto p = cellBlocks.begin();
  ItemRange pRange = ItemRangeOf(*p);
  auto n = std::next(p);
  auto moveOn = [&]() {
    p = n;
    pRange = ItemRangeOf(*p);
    n = std::next(p);
  };
  while (n != cellBlocks.end()) {
    CTextLine* P = nsPDFData::AsLine(*p);
    CTextLine* N = nsPDFData::AsLine(*n);
    const RectF i = IntersectRect(N->rect, P->rect);
    if (!(i.height > kSameLineShare * std::min(N->rect.height, P->rect.height))) {
      moveOn();
      continue;
    }
    if (i.width > 0) {
      const RepeatOutcome outcome = ResolveRepeatedBlocks(P, N);
      if (outcome == RepeatOutcome::kMergedIntoFirst) {
        n = cellBlocks.erase(n);
        pRange = ItemRangeOf(P);
        continue;
      }
      if (outcome == RepeatOutcome::kSecondDropped) {
        n = cellBlocks.erase(n);
        continue;
      }
      if (outcome == RepeatOutcome::kFirstDropped) {
        cellBlocks.erase(p);
        moveOn();
        continue;
      }
    }
    const ItemRange nRange = ItemRangeOf(N);
    if (ContinuesLine(P, N, i.width, pRange, nRange)) {
      JoinSideBySide(P, N);
      DiscardCellBlock(N);
      n = cellBlocks.erase(n);
      pRange.high = nRange.high;
      continue;
    }
    moveOn();
  }
}

void MarkLineWordsMoved(CTextLine* line) {
  for (CTextBase* w : line->words) {
    if (CTextWord* word = nsPDFData::AsWord(w)) word->cellMark = nsPDFData::CellMark::kMovedToCell;
  }
}

namespace {

// Moves a group of cell blocks on one line into the cell: the leftmost block's paragraph becomes
// (or extends) the cell's content, and the first lines of the others join its first line.
void MoveLineGroupIntoCell(CLogicCell& cell, std::vector<CTextBase*>& group) {
  if (group.empty()) return;
  std::stable_sort(group.begin(), group.end(), LessByLeft);
  CTextLine* leftmost = nsPDFData::AsLine(group.front());
  CTextLine* par = FirstParagraph(leftmost);
  CTextLine* firstLine = nullptr;
  if (par != nullptr) {
    firstLine = par->children.empty() ? nullptr : nsPDFData::AsLine(par->children.front());
    if (cell.content == nullptr) {
      leftmost->children.remove(par);
      cell.content = par;
    } else {
      CTextLine* content = nsPDFData::AsLine(cell.content);
      content->children.splice(content->children.end(), par->children);
    }
  }
  for (std::size_t k = 1; k < group.size() && firstLine != nullptr; ++k) {
    if (CTextLine* other = FirstLineOf(group[k]))
      firstLine->words.splice(firstLine->words.end(), other->words);
  }
  group.clear();
}

}  // namespace

void AssembleCellText(CLogicCell& cell, BlockList& cellBlocks, std::vector<CTextBase*>& group) {
  cellBlocks.sort(LessByTop);
  group.clear();
  bool groupIsTable = false;
  for (CTextBase* block : cellBlocks) {
    // A nested table is a group of its own: no text joins it on a line.
    const bool isTable = NestedTableOf(block) != nullptr;
    bool apart = isTable || groupIsTable;
    for (const CTextBase* member : group) {
      const float shorter = std::min(block->rect.height, member->rect.height);
      if (OverlapHeight(block->rect, member->rect) < kCellLineShare * shorter) {
        apart = true;
        break;
      }
    }
    if (apart) MoveLineGroupIntoCell(cell, group);
    group.push_back(block);
    groupIsTable = isTable;
  }
  MoveLineGroupIntoCell(cell, group);
  cellBlocks.clear();

  CTextLine* content = nsPDFData::AsLine(cell.content);
  if (content == nullptr || content->children.empty()) return;
  for (CTextBase* line : content->children) {
    if (CTextLine* l = nsPDFData::AsLine(line)) MarkLineWordsMoved(l);
  }
  RecomputeBounds(content);
}

namespace {

// Takes the marked words out of a line (the moved ones are listed by a cell now). True when any
// went.
bool TakeMarkedWords(CTextLine& line) {
  bool lost = false;
  for (auto w = line.words.begin(); w != line.words.end();) {
    CTextWord* word = nsPDFData::AsWord(*w);
    if (word == nullptr || word->cellMark == nsPDFData::CellMark::kNone) {
      ++w;
      continue;
    }
    w = line.words.erase(w);
    lost = true;
  }
  return lost;
}

// Takes the marked words out of a paragraph's lines and drops the lines left empty. True when any
// word went.
bool TakeMarkedWordsOfParagraph(CTextLine& par) {
  bool lost = false;
  for (auto l = par.children.begin(); l != par.children.end();) {
    CTextLine* line = nsPDFData::AsLine(*l);
    if (line == nullptr || line->kind != nsPDFData::kTextLine) {
      ++l;
      continue;
    }
    if (TakeMarkedWords(*line)) lost = true;
    if (line->words.empty()) {
      l = par.children.erase(l);
    } else {
      ++l;
    }
  }
  return lost;
}

}  // namespace

void RemoveMovedWords(BlockList& copies, nsPDFData::NodeList& pageBlocks) {
  copies.clear();
  for (auto b = pageBlocks.begin(); b != pageBlocks.end();) {
    CTextLine* block = nsPDFData::AsLine(*b);
    if (block == nullptr || block->kind != nsPDFData::kTextBlock) {
      ++b;
      continue;
    }
    bool lost = false;
    for (auto p = block->children.begin(); p != block->children.end();) {
      CTextLine* par = nsPDFData::AsLine(*p);
      if (par == nullptr) {
        ++p;
        continue;
      }
      if (TakeMarkedWordsOfParagraph(*par)) lost = true;
      if (par->children.empty()) {
        p = block->children.erase(p);
      } else {
        ++p;
      }
    }
    if (block->children.empty()) {
      b = pageBlocks.erase(b);
      continue;
    }
    if (lost) RecomputeBounds(block);
    ++b;
  }
}

void RemoveNestedTableBlocks(const nsPDFData::CLogicTable& table, nsPDFData::NodeList& pageBlocks) {
  std::unordered_set<const CTextBase*> nested;
  for (const auto& cell : table.cells) {
    const CTextLine* content = cell ? nsPDFData::AsLine(cell->content.get()) : nullptr;
    if (content == nullptr) continue;
    for (const CTextBase* child : content->children) {
      if (nsPDFData::AsTable(child) != nullptr) nested.insert(child);
    }
  }
  if (nested.empty()) return;
  pageBlocks.remove_if([&nested](const CTextBase* block) {
    const nsPDFData::CLogicTable* held = NestedTableOf(block);
    return held != nullptr && nested.count(held) != 0;
  });
}

void FillTableCells(nsPDFData::CLogicTable& table, BlockList& copies, const CPageArea& area,
                    std::vector<DrawGroup*>& shapes, const FillMap* fillMap,
                    const FillColourList& colours) {
  copies.sort(LessByTop);
  BlockList cellBlocks(copies.arena());
  std::vector<CTextBase*> lineGroup;  // room for AssembleCellText, shared by the cells
  const AttachedRuleReach reach = ReachOfAttachedRules(area);
  for (const auto& cell : table.cells) {
    cellBlocks.clear();
    RectF cellRect;
    CollectCellBlocks(*cell, table, cellRect, copies, cellBlocks);
    if (!cellBlocks.empty()) {
      MergeCellBlocks(cellBlocks);
      AssembleCellText(*cell, cellBlocks, lineGroup);
    }
    SetCellBordersAndFill(table, *cell, area, reach, shapes, fillMap, colours);
  }
  if (area.bottomRule != nullptr) table.ruleWidth = area.bottomRule->ruleRect.height;
}
