#include "model/text_line.h"

#include <memory>

namespace nsPDFData {

void DeleteListObjects(std::list<CTextBase*>& objects) {
  std::list<CTextBase*> doomed;
  doomed.swap(objects);
  for (CTextBase* object : doomed) delete object;
}

CTextLine::~CTextLine() {
  DeleteListObjects(words);
  DeleteListObjects(children);
}

CTextLineCopy::CTextLineCopy(const CTextLine& source) : CTextLine(source.kind) {
  rect = source.rect;
  firstItemNo = source.firstItemNo;
  isSpacer = source.isSpacer;
  widthMismatch = source.widthMismatch;
  rightExtent = source.rightExtent;
  maxFontSize = source.maxFontSize;
  startsWithListNumber = source.startsWithListNumber;
  frameRect = source.frameRect;
  try {
    if (source.kind == kTextLine) {
      words = source.words;
    } else if (source.kind == kTextParagraph || source.kind == kTextBlock) {
      for (const CTextBase* child : source.children) {
        const CTextLine* container = AsLine(child);
        if (container == nullptr) continue;
        auto copy = std::make_unique<CTextLineCopy>(*container);
        children.push_back(copy.get());
        copy.release();
      }
    }
  } catch (...) {
    // The base destructor still runs: it must not delete the source's words.
    words.clear();
    throw;
  }
}

CTextLineCopy::~CTextLineCopy() {
  if (!ownsWords) {
    words.clear();
    return;
  }
  for (CTextBase* child : children) {
    if (CTextLineCopy* copy = AsLineCopy(child)) copy->ownsWords = 1;
  }
}

}  // namespace nsPDFData
