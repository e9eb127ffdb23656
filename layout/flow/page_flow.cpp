// The page flow entry points: the flow target of the job's output decides which drivers and
// layout passes run.
#include "layout/flow/page_flow.h"

#include "layout/flow/bullet_faces.h"
#include "layout/flow/column_tops.h"
#include "layout/flow/epub_flow.h"
#include "layout/flow/epub_reflow.h"
#include "layout/flow/flow_drivers.h"
#include "layout/flow/flow_spacing.h"
#include "layout/flow/initials.h"
#include "layout/flow/lone_bullets.h"
#include "layout/flow/ocr_slide_flow.h"
#include "layout/flow/reading_direction.h"
#include "layout/flow/recognised_lines.h"
#include "layout/flow/slide_line_breaks.h"
#include "layout/flow/text_paragraphs.h"
#include "layout/flow/turned_cell_text.h"
#include "model/flow_target.h"

void RunPageFlow(nsPDFData::CTextPage* page, FlowTarget target, LayoutMode layoutMode) {
  switch (target) {
    case FlowTarget::kBook:
      if (page != nullptr) AttachLoneBullets(*page);
      BuildEpubFlow(page);
      if (page != nullptr) JoinColumnTops(*page);
      ReflowEpubLines(page);
      if (page == nullptr) return;
      // After the reflow, which reads each line's geometry left to right as the page shows it.
      OrderRightToLeftText(*page);
      OrderTableAreaText(*page);
      WriteBulletsInTextFace(*page);
      return;
    case FlowTarget::kWord:
      if (layoutMode == LayoutMode::kFlowing) {
        BuildWordFlow(page);
        LayoutFlowSpacing(page, target);
      }
      break;
    case FlowTarget::kSlide:
      BuildSlideFlow(page, TableHome::kFloating);
      LayoutFlowSpacing(page, target);
      break;
    case FlowTarget::kSheet:
      BuildSlideFlow(page, TableHome::kInFlow);
      if (page != nullptr) {
        ReturnInitialsToTheirLines(*page);
        MoveTurnedTextIntoTableCells(*page);
      }
      break;
    case FlowTarget::kPlainText:
      if (page != nullptr) AttachLoneBullets(*page);
      BuildWordFlow(page);
      if (page != nullptr) {
        ReturnInitialsToTheirLines(*page);
        JoinColumnTops(*page);
      }
      SplitPlainTextParagraphs(page);
      break;
    case FlowTarget::kNone: break;
  }
  OrderRightToLeftText(*page);
  WriteBulletsInTextFace(*page);
  if (target == FlowTarget::kSlide) MarkSlideLineBreaks(*page);
}

// Recognised pages skip the right-to-left reading pass (OrderRightToLeftText): the recogniser
// gives each word's letters in reading order already, while the pass takes a line's letters for
// the page's visual order, left to right, and would turn every right-to-left word round.
void RunOcrWordFlow(nsPDFData::CTextPage* page, FlowTarget target) {
  if (target != FlowTarget::kWord) return;
  BuildOcrWordFlow(page);
  if (page != nullptr) PlaceRecognisedLines(*page);
}

void RunOcrSlideFlow(nsPDFData::CTextPage* page, FlowTarget target) {
  if (target == FlowTarget::kSlide) {
    // The slide writer reads formatted paragraphs of lines in each column, as the spacing pass
    // leaves them; the OCR flow alone leaves lines straight in the columns.
    BuildOcrSlideFlow(page, TableHome::kFloating);
    FitRecognisedSizesToPitch(page);
    LayoutFlowSpacing(page, target);
    if (page != nullptr) MarkSlideLineBreaks(*page);
  }
  if (target == FlowTarget::kSheet) BuildOcrSlideFlow(page, TableHome::kInFlow);
}
