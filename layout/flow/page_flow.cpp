// The page flow entry points: the output format decides once which flow target a page is
// shaped for, and that decides which drivers and layout passes run.
#include "layout/flow/page_flow.h"

#include "layout/flow/epub_flow.h"
#include "layout/flow/epub_reflow.h"
#include "layout/flow/flow_drivers.h"
#include "layout/flow/flow_spacing.h"
#include "layout/flow/flow_target.h"
#include "layout/flow/ocr_slide_flow.h"
#include "layout/flow/reading_direction.h"

namespace {

FlowTarget FlowTargetFor(OutputFormat format) {
  switch (format) {
    case kFormatDocx:
    case kFormatRtf:
    case kFormatDoc: return FlowTarget::kWord;
    case kFormatPptx: return FlowTarget::kSlide;
    case kFormatXlsx:
    case kFormatCsv: return FlowTarget::kSheet;
    case kFormatTxt: return FlowTarget::kPlainText;
    default: return FlowTarget::kNone;
  }
}

}  // namespace

void RunPageFlow(nsPDFData::CTextPage* page, OutputFormat format, LayoutMode layoutMode) {
  if (format == kFormatEpub || format == kFormatHtml) {
    BuildEpubFlow(page);
    ReflowEpubLines(page);
    return;
  }
  const FlowTarget target = FlowTargetFor(format);
  switch (target) {
    case FlowTarget::kWord:
      if (layoutMode == LayoutMode::kFlowing) {
        BuildWordFlow(page);
        LayoutFlowSpacing(page, target);
      }
      break;
    case FlowTarget::kSlide:
      BuildSlideFlow(page, true);
      LayoutFlowSpacing(page, target);
      break;
    case FlowTarget::kSheet: BuildSlideFlow(page, false); break;
    case FlowTarget::kPlainText: BuildWordFlow(page); break;
    case FlowTarget::kNone: break;
  }
  OrderRightToLeftText(*page);
}

void RunOcrWordFlow(nsPDFData::CTextPage* page, OutputFormat format) {
  if (FlowTargetFor(format) == FlowTarget::kWord) BuildOcrWordFlow(page);
}

void RunOcrSlideFlow(nsPDFData::CTextPage* page, OutputFormat format) {
  const FlowTarget target = FlowTargetFor(format);
  if (target == FlowTarget::kSlide) {
    // The slide writer reads formatted paragraphs of lines in each column, as the spacing pass
    // leaves them; the OCR flow alone leaves lines straight in the columns.
    BuildOcrSlideFlow(page, true);
    FitRecognisedSizesToPitch(page);
    LayoutFlowSpacing(page, target);
  }
  if (target == FlowTarget::kSheet) BuildOcrSlideFlow(page, false);
}
