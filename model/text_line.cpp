#include "model/text_line.h"

namespace nsPDFData {

InArena<CTextLineView> MakeView(NodeArena& arena, const CTextLine& source) {
  CTextLineView* view = arena.Make<CTextLineView>(source.kind);
  view->rect = source.rect;
  view->firstItemNo = source.firstItemNo;
  view->isSpacer = source.isSpacer;
  view->widthMismatch = source.widthMismatch;
  view->rightExtent = source.rightExtent;
  view->maxFontSize = source.maxFontSize;
  view->startsWithListNumber = source.startsWithListNumber;
  view->alignment = source.alignment;
  view->frameRect = source.frameRect;
  if (source.kind == kTextLine) {
    view->words = source.words;
  } else if (source.kind == kTextParagraph || source.kind == kTextBlock) {
    for (const CTextBase* child : source.children) {
      if (const CTextLine* container = AsLine(child)) {
        view->children.push_back(MakeView(arena, *container));
      }
    }
  }
  return view;
}

}  // namespace nsPDFData
