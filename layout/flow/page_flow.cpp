#include "layout/flow/page_flow.h"

#include "layout/flow/block_merging.h"
#include "layout/flow/block_overlaps.h"
#include "layout/flow/column_sections.h"
#include "layout/flow/flow_drivers.h"
#include "layout/flow/flow_spacing.h"
#include "layout/flow/flow_target.h"
#include "layout/flow/font_sizes.h"
#include "layout/flow/table_placement.h"

namespace {

FlowTarget FlowTargetFor(OutputFormat format) {
  switch (format) {
    case kFormatDocx:
    case kFormatRtf:
    case kFormatDoc:
      return FlowTarget::kWord;
    case kFormatPptx:
      return FlowTarget::kSlide;
    case kFormatXlsx:
    case kFormatCsv:
      return FlowTarget::kSheet;
    case kFormatTxt:
      return FlowTarget::kPlainText;
    default:
      return FlowTarget::kNone;
  }
}

// The processor's Word flow options that lay the page out as formatted paragraphs.
bool WordFlowWanted(int wordFlowOption) { return wordFlowOption == 1 || wordFlowOption == 2; }

}  // namespace

void RunPageFlow(nsPDFData::CTextPage* page, OutputFormat format, int wordFlowOption) {
  const FlowTarget target = FlowTargetFor(format);
  switch (target) {
    case FlowTarget::kWord:
      if (WordFlowWanted(wordFlowOption)) {
        BuildWordFlow(page);
        LayoutFlowSpacing(page, target);
      }
      break;
    case FlowTarget::kSlide:
      BuildSlideFlow(page, true);
      LayoutFlowSpacing(page, target);
      break;
    case FlowTarget::kSheet:
      BuildSlideFlow(page, false);
      break;
    case FlowTarget::kPlainText:
      BuildWordFlow(page);
      break;
    case FlowTarget::kNone:
      break;
  }
}

void RunOcrWordFlow(nsPDFData::CTextPage* page, OutputFormat format) {
  if (FlowTargetFor(format) != FlowTarget::kWord) return;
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
