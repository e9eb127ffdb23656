#include "layout/tables/cell_contents.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "layout/flow/flow_geometry.h"
#include "layout/flow/merge_lines.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextLineCopy;
using nsPDFData::CTextWord;

namespace {

float WordCentre(const CTextBase* word) { return word->rect.x + 0.5f * word->rect.width; }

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

bool AnyFirstParagraphWord(const CTextLine* block, bool (*test)(float centre, float edge), float edge) {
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

}  // namespace

RectF CellRect(const CLogicCell& cell, const nsPDFData::CLogicTable& table) {
  const float left = table.colBounds[cell.firstCol - 1];
  const float top = table.rowBounds[cell.firstRow - 1];
  const float right = table.colBounds[cell.lastCol];
  const float bottom = table.rowBounds[cell.lastRow];
  return {left, top, right - left, bottom - top};
}

bool HasWordCentreLeftOf(const CTextLine* block, const RectF& cellRect) {
  return AnyFirstParagraphWord(block, [](float c, float edge) { return c <= edge; }, cellRect.x + cellRect.width);
}

bool HasWordCentreRightOf(const CTextLine* block, const RectF& cellRect) {
  return AnyFirstParagraphWord(block, [](float c, float edge) { return c > edge; }, cellRect.x + cellRect.width);
}

CTextLine* SplitBlockAtCellEdge(const RectF& cellRect, CTextLine* block) {
  CTextLine* par = FirstParagraph(block);
  if (par == nullptr) return nullptr;
  const float edge = cellRect.x + cellRect.width;
  auto newBlock = std::make_unique<CTextLineCopy>(nsPDFData::kTextBlock, 0);
  newBlock->firstItemNo = block->firstItemNo;
  auto* newPar = new CTextLineCopy(nsPDFData::kTextParagraph, 0);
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
        newLine = new CTextLineCopy(nsPDFData::kTextLine, 0);
        newLine->firstItemNo = line->firstItemNo;
        newPar->children.push_back(newLine);
      }
      newLine->words.push_back(line->words.front());
      line->words.pop_front();
      movedAny = true;
    }
    if (line->words.empty()) {
      delete line;
      it = par->children.erase(it);
    } else {
      ++it;
    }
  }
  if (par->children.empty()) {
    block->children.remove(par);
    delete par;
  }
  if (!movedAny) return nullptr;
  RecomputeBounds(newBlock.get());
  return newBlock.release();
}

void CollectCellBlocks(const CLogicCell& cell, const nsPDFData::CLogicTable& table, RectF& cellRect,
                       BlockList& copies, BlockList& cellBlocks) {
  cellRect = CellRect(cell, table);
  const float top = cellRect.y, bottom = cellRect.y + cellRect.height;
  for (auto it = copies.begin(); it != copies.end();) {
    CTextLine* block = nsPDFData::AsLine(*it);
    if (block->rect.y + block->rect.height < top) {
      ++it;
      continue;
    }
    if (block->rect.y > bottom) break;
    const RectF i = IntersectRect(block->rect, cellRect);
    if (!(i.height > 0.5f * block->rect.height) || !(i.width > 0.1f * block->rect.width) ||
        block->children.size() > 1 || !HasWordCentreLeftOf(block, cellRect)) {
      ++it;
      continue;
    }
    if (HasWordCentreRightOf(block, cellRect)) {
      if (CTextLine* lead = SplitBlockAtCellEdge(cellRect, block)) {
        cellBlocks.push_back(lead);
        if (block->children.empty()) {
          delete block;
          it = copies.erase(it);
        } else {
          RecomputeBounds(block);
          ++it;
        }
        continue;
      }
    }
    cellBlocks.push_back(block);
    it = copies.erase(it);
  }
}

void DiscardCellBlock(CTextBase* block) {
  ForEachWord(block, [](CTextWord* w) { w->itemNo = nsPDFData::kWordDuplicate; });
  delete block;
}

void MergeCellBlocks(BlockList& cellBlocks) {
  cellBlocks.sort(LessByContentOrder);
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
    if (!(i.height > 0.8f * std::min(N->rect.height, P->rect.height))) {
      moveOn();
      continue;
    }
    if (i.width > 0) {
      if (MergeBlockLines(P, N, nsPDFData::kWordDuplicate)) {
        DiscardCellBlock(N);
        n = cellBlocks.erase(n);
        RecomputeBounds(P);
        pRange = ItemRangeOf(P);
        continue;
      }
      const ContainResult contained = FirstLinesContain(P, N);
      if (contained.found) {
        if (!contained.yContainsX) {
          DiscardCellBlock(N);
          n = cellBlocks.erase(n);
        } else {
          DiscardCellBlock(P);
          cellBlocks.erase(p);
          p = n;
          pRange = ItemRangeOf(*p);
          n = std::next(p);
        }
        continue;
      }
    }
    const ItemRange nRange = ItemRangeOf(N);
    if (i.width < 0.2f * std::min(N->rect.width, P->rect.width) && i.width < 10 && N->rect.x > P->rect.x &&
        FirstLineOf(P) != nullptr && FirstLineOf(N) != nullptr && pRange.high != INT_MIN &&
        nRange.low == pRange.high + 1) {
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
    if (CTextWord* word = nsPDFData::AsWord(w)) word->itemNo = nsPDFData::kWordMovedToCell;
  }
}

void AssembleCellText(CLogicCell& cell, BlockList& cellBlocks) {
  cellBlocks.sort(LessByTop);
  auto flush = [&cell](std::vector<CTextBase*>& group) {
    if (group.empty()) return;
    std::stable_sort(group.begin(), group.end(), LessByLeft);
    CTextLine* leftmost = nsPDFData::AsLine(group.front());
    CTextLine* par = FirstParagraph(leftmost);
    CTextLine* firstLine = nullptr;
    if (par != nullptr) {
      firstLine = par->children.empty() ? nullptr : nsPDFData::AsLine(par->children.front());
      if (cell.content == nullptr) {
        leftmost->children.remove(par);
        cell.content.reset(par);
      } else {
        CTextLine* content = nsPDFData::AsLine(cell.content.get());
        content->children.splice(content->children.end(), par->children);
      }
    }
    for (std::size_t k = 1; k < group.size() && firstLine != nullptr; ++k) {
      if (CTextLine* other = FirstLineOf(group[k])) firstLine->words.splice(firstLine->words.end(), other->words);
    }
    for (CTextBase* block : group) delete block;  // copies: their words stay alive
    group.clear();
  };
  std::vector<CTextBase*> group;
  for (CTextBase* block : cellBlocks) {
    bool apart = false;
    for (const CTextBase* member : group) {
      if (IntersectRect(block->rect, member->rect).height < 0.4f * std::min(block->rect.height, member->rect.height)) {
        apart = true;
        break;
      }
    }
    if (apart) flush(group);
    group.push_back(block);
  }
  flush(group);
  cellBlocks.clear();

  CTextLineCopy* content = cell.content == nullptr ? nullptr : AsLineCopy(cell.content.get());
  if (content == nullptr || content->children.empty()) return;
  for (CTextBase* line : content->children) {
    if (CTextLine* l = nsPDFData::AsLine(line)) MarkLineWordsMoved(l);
  }
  RecomputeBounds(content);
  content->ownsWords = 1;
}

void RemoveMovedWords(BlockList& copies, std::list<CTextBase*>& pageBlocks) {
  nsPDFData::DeleteListObjects(copies);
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
      for (auto l = par->children.begin(); l != par->children.end();) {
        CTextLine* line = nsPDFData::AsLine(*l);
        if (line == nullptr || line->kind != nsPDFData::kTextLine) {
          ++l;
          continue;
        }
        for (auto w = line->words.begin(); w != line->words.end();) {
          CTextWord* word = nsPDFData::AsWord(*w);
          if (word == nullptr || word->itemNo >= 0) {
            ++w;
            continue;
          }
          w = line->words.erase(w);
          if (word->itemNo == nsPDFData::kWordDuplicate) delete word;
          lost = true;
        }
        if (line->words.empty()) {
          delete line;
          l = par->children.erase(l);
        } else {
          ++l;
        }
      }
      if (par->children.empty()) {
        delete par;
        p = block->children.erase(p);
      } else {
        ++p;
      }
    }
    if (block->children.empty()) {
      delete block;
      b = pageBlocks.erase(b);
      continue;
    }
    if (lost) RecomputeBounds(block);
    ++b;
  }
}

void FillTableCells(nsPDFData::CLogicTable& table, BlockList& copies, const CPageArea& area,
                    std::vector<DrawGroup*>& shapes, const FillMap* fillMap, const FillColourList& colours) {
  copies.sort(LessByTop);
  BlockList cellBlocks;
  for (const auto& cell : table.cells) {
    nsPDFData::DeleteListObjects(cellBlocks);
    RectF cellRect;
    CollectCellBlocks(*cell, table, cellRect, copies, cellBlocks);
    if (!cellBlocks.empty()) {
      MergeCellBlocks(cellBlocks);
      AssembleCellText(*cell, cellBlocks);
    }
    SetCellBordersAndFill(table, *cell, area, shapes, fillMap, colours);
  }
  nsPDFData::DeleteListObjects(cellBlocks);
  if (area.bottomRule != nullptr) table.ruleWidth = area.bottomRule->ruleRect.height;
}
