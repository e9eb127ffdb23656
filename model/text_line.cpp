#include "model/text_line.h"

#include "model/logic_table.h"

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
    // Appended one by one: a list's copy assignment builds the copy in a list of its own first,
    // whose allocator takes and gives back a count on the arena's node pool for every view.
    for (CTextBase* word : source.words) view->words.push_back(word);
  } else if (source.kind == kTextParagraph || source.kind == kTextBlock) {
    for (CTextBase* child : source.children) {
      if (AsTable(child) != nullptr) {
        // A table (one nested in the text the view covers) is listed as itself, with its cells,
        // as a line's words are: its cells' contents belong to the page, not to the view.
        view->children.push_back(child);
      } else if (const CTextLine* container = AsLine(child)) {
        view->children.push_back(MakeView(arena, *container));
      }
    }
  }
  return view;
}

ColumnFrameMargins FrameMarginsOf(const CTextLine& block, float pageWidth) {
  ColumnFrameMargins margins;
  if (block.children.empty()) return margins;
  const RectF& first = block.children.front()->rect;
  const RectF& last = block.children.back()->rect;
  margins.left = first.x;
  margins.right = pageWidth - (last.x + last.width);
  return margins;
}

const CTextLine* FramingBlock(const nsPDFData::NodeList& blocks) {
  for (const CTextBase* block : blocks) {
    const CTextLine* line = AsLine(block);
    if (line != nullptr && line->framesColumns) return line;
  }
  return nullptr;
}

bool ColumnEndsInsideParagraph(const CTextLine& column) {
  if (column.children.empty()) return false;
  const CTextLine* paragraph = AsLine(column.children.back());
  if (paragraph == nullptr) return false;
  for (const CTextBase* child : paragraph->children) {
    const CTextLine* line = AsLine(child);
    if (line != nullptr && line->opensNextColumn) return true;
  }
  return false;
}

bool LastLineEndsWithBreak(const CTextLine& paragraph) {
  for (auto it = paragraph.children.rbegin(); it != paragraph.children.rend(); ++it) {
    const CTextLine* line = AsLine(*it);
    if (line != nullptr) return line->endsWithBreak != 0;
  }
  return false;
}

}  // namespace nsPDFData
