// The flow drivers run the structural passes in the order they depend on: pieces of lines are
// joined first (tables would otherwise split them), tables are placed, overlapping blocks and
// paragraphs are joined, overlaps inside paragraphs resolved, and column sections built; then
// the page is tidied into reading order (or, for scanned pages, its font sizes are evened).
#include "layout/flow/flow_drivers.h"

#include "layout/flow/block_merging.h"
#include "layout/flow/block_overlaps.h"
#include "layout/flow/column_sections.h"
#include "layout/flow/font_sizes.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

enum class TablePlacement {
  kInFlow,        // tables join the text where they stand
  kInFlowEvened,  // the same, their words first brought to one size (recognised text)
  kFloating,      // tables become floating items
};

void PlaceTables(CTextPage* page, TablePlacement placement) {
  if (placement == TablePlacement::kFloating) {
    PlaceTablesAsFloating(page);
  } else {
    PlaceTablesInFlow(page, placement == TablePlacement::kInFlowEvened ? TableWordSizes::kEvened
                                                                       : TableWordSizes::kAsRead);
  }
}

// The structural passes; false when the page has no text blocks (its tables are still placed).
bool ArrangeBlocks(CTextPage* page, TablePlacement placement) {
  if (page->blocks.empty()) {
    if (!page->tableAreas.empty()) PlaceTables(page, placement);
    return false;
  }
  MergeBlocksAndDropCaps(page);
  PlaceTables(page, placement);
  MergeOverlappingBlocks(page);
  for (CTextBase* block : page->blocks) MergeOverlappingChildren(static_cast<CTextLine*>(block));
  ResolveBlockOverlaps(page);
  BuildColumnSections(page);
  return true;
}

void RunFlow(CTextPage* page, TableHome tables) {
  if (ArrangeBlocks(page, tables == TableHome::kFloating ? TablePlacement::kFloating
                                                         : TablePlacement::kInFlow))
    TidyFlow(page);
}

bool HasWords(const CTextBase* child) {
  auto* line = AsLine(child);
  return line && !line->words.empty();
}

void TidyParagraph(CTextPage* page, CTextLine* paragraph, bool first) {
  auto& children = paragraph->children;
  children.sort(LessByTop);
  for (auto it = children.begin(); it != children.end();) {
    CTextBase* child = *it;
    if (IsTable(child)) {
      if (first) {
        ++it;
      } else {
        it = children.erase(it);
        AddFloatItem(page, child, child->rect);
      }
    } else if (!HasWords(child)) {
      it = children.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void TidyFlow(CTextPage* page) {
  auto& blocks = page->blocks;
  blocks.sort(LessByTop);
  for (auto bi = blocks.begin(); bi != blocks.end();) {
    auto* block = static_cast<CTextLine*>(*bi);
    auto& paragraphs = block->children;
    paragraphs.sort(LessByLeft);
    bool first = true;
    for (auto pi = paragraphs.begin(); pi != paragraphs.end();) {
      auto* paragraph = static_cast<CTextLine*>(*pi);
      TidyParagraph(page, paragraph, first);
      first = false;
      if (paragraph->children.empty()) {
        pi = paragraphs.erase(pi);
      } else {
        ++pi;
      }
    }
    if (paragraphs.empty()) {
      bi = blocks.erase(bi);
    } else {
      ++bi;
    }
  }
}

void BuildWordFlow(CTextPage* page) { RunFlow(page, TableHome::kInFlow); }

void BuildSlideFlow(CTextPage* page, TableHome tables) { RunFlow(page, tables); }

void BuildOcrWordFlow(CTextPage* page) {
  if (ArrangeBlocks(page, TablePlacement::kInFlowEvened)) EvenPageFontSizes(page);
}
