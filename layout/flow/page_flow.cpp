#include "layout/flow/page_flow.h"

#include "layout/flow/block_merging.h"
#include "layout/flow/block_overlaps.h"
#include "layout/flow/column_sections.h"
#include "layout/flow/flow_drivers.h"
#include "layout/flow/flow_spacing.h"
#include "layout/flow/font_sizes.h"
#include "layout/flow/table_placement.h"

void RunPageFlow(nsPDFData::CTextPage* page, int outputMode, int wordFlowOption) {
  switch (outputMode) {
    case 1:
    case 9:
    case 10:
      if (wordFlowOption == 1 || wordFlowOption == 2) {
        BuildWordFlow(page);
        LayoutFlowSpacing(page, true, false);
      }
      break;
    case 2:
      BuildSlideFlow(page, true);
      LayoutFlowSpacing(page, false, true);
      break;
    case 3:
    case 4:
      BuildSlideFlow(page, false);
      break;
    case 5:
      BuildWordFlow(page);
      break;
    default:
      break;
  }
}

void RunOcrWordFlow(nsPDFData::CTextPage* page, int outputMode) {
  if (outputMode != 1 && outputMode != 9 && outputMode != 10) return;
  if (page->blocks.empty()) {
    if (!page->tableAreas.empty()) PlaceTablesInFlow(page, true);
    return;
  }
  MergeBlocksAndDropCaps(page);
  PlaceTablesInFlow(page, true);
  MergeOverlappingBlocks(page);
  for (nsPDFData::CTextBase* block : page->blocks) MergeOverlappingChildren(static_cast<nsPDFData::CTextLine*>(block));
  ResolveBlockOverlaps(page);
  BuildColumnSections(page);
  EvenPageFontSizes(page);
}
