#include "layout/flow/flow_drivers.h"

#include "layout/flow/block_merging.h"
#include "layout/flow/block_overlaps.h"
#include "layout/flow/column_sections.h"
#include "layout/flow/table_placement.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

void PlaceTables(CTextPage* page, bool tablesFloat) {
  if (tablesFloat) {
    PlaceTablesAsFloating(page);
  } else {
    PlaceTablesInFlow(page, false);
  }
}

void RunFlow(CTextPage* page, bool tablesFloat) {
  if (page->blocks.empty()) {
    if (!page->tableAreas.empty()) PlaceTables(page, tablesFloat);
    return;
  }
  MergeBlocksAndDropCaps(page);
  PlaceTables(page, tablesFloat);
  MergeOverlappingBlocks(page);
  for (CTextBase* block : page->blocks) MergeOverlappingChildren(static_cast<CTextLine*>(block));
  ResolveBlockOverlaps(page);
  BuildColumnSections(page);
  TidyFlow(page);
}

bool HasWords(const CTextBase* child) {
  auto* line = dynamic_cast<const CTextLine*>(child);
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
      delete child;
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
        delete paragraph;
        pi = paragraphs.erase(pi);
      } else {
        ++pi;
      }
    }
    if (paragraphs.empty()) {
      delete block;
      bi = blocks.erase(bi);
    } else {
      ++bi;
    }
  }
}

void BuildWordFlow(CTextPage* page) { RunFlow(page, false); }

void BuildSlideFlow(CTextPage* page, bool tablesFloat) { RunFlow(page, tablesFloat); }
