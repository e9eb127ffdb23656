// A walk down the page tree: containers list their words and their child containers; a table's
// cells hold containers of their own.
#include "writers/common/page_words.h"

#include "model/logic_table.h"

namespace {

void VisitContainer(const nsPDFData::CTextBase* object,
                    const std::function<void(const nsPDFData::CTextWord&)>& visit) {
  const nsPDFData::CTextLine* container = nsPDFData::AsLine(object);
  if (container == nullptr) return;
  if (const auto* table = AsTable(container)) {
    for (const auto& cell : table->cells) {
      if (cell != nullptr) VisitContainer(cell->content, visit);
    }
  }
  for (const nsPDFData::CTextBase* item : container->words) {
    if (const nsPDFData::CTextWord* word = nsPDFData::AsWord(item)) visit(*word);
  }
  for (const nsPDFData::CTextBase* child : container->children) VisitContainer(child, visit);
}

}  // namespace

void ForEachPageWord(const nsPDFData::CTextPage& page,
                     const std::function<void(const nsPDFData::CTextWord&)>& visit) {
  for (const nsPDFData::CTextBase* block : page.blocks) VisitContainer(block, visit);
  for (const CFloatItem* item : page.floatItems) {
    if (item != nullptr) VisitContainer(item->object, visit);
  }
}
