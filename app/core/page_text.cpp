/*
 * Decides whether a page shows text by looking for one item that counts as text and stopping
 * there. PageShowsText tries the blocks, then the floating items, then the tables held in areas;
 * ItemMeansText and TableHasContent hold the rules for a single item.
 */
#include "app/core/page_text.h"

#include "model/logic_table.h"
#include "model/page_area.h"
#include "model/text_line.h"

namespace {

using nsPDFData::CTextBase;

bool TableHasContent(const CTextBase* item) {
  const nsPDFData::CLogicTable* table = nsPDFData::AsTable(item);
  if (!table) return false;
  for (const auto& cell : table->cells) {
    // The content only has to be present; its words are not looked at.
    if (cell && cell->content) return true;
  }
  return false;
}

bool ItemMeansText(const CTextBase* item) {
  if (!item) return false;
  if (item->kind == nsPDFData::kTextTable) return TableHasContent(item);
  // Kinds other than tables and formatted paragraphs count as text just by being there; a
  // formatted paragraph is judged by its children.
  if (item->kind != nsPDFData::kTextFormattedParagraph) return true;
  const nsPDFData::CTextLine* spacer = nsPDFData::AsLine(item);
  if (!spacer) return false;
  for (const CTextBase* child : spacer->children) {
    if (!child) continue;
    if (child->kind == nsPDFData::kTextTable) {
      if (TableHasContent(child)) return true;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace

bool PageHasNoText(const nsPDFData::NodeList& blocks) {
  for (const CTextBase* block : blocks) {
    const nsPDFData::CTextLine* blockLine = nsPDFData::AsLine(block);
    // Blocks and children that are not lines are skipped, so only items at the third level are
    // judged.
    if (!blockLine) continue;
    for (const CTextBase* child : blockLine->children) {
      const nsPDFData::CTextLine* childLine = nsPDFData::AsLine(child);
      if (!childLine) continue;
      for (const CTextBase* item : childLine->children) {
        if (ItemMeansText(item)) return false;
      }
    }
  }
  return true;
}

bool PageShowsText(const nsPDFData::CTextPage& page) {
  if (!page.blocks.empty() && !PageHasNoText(page.blocks)) return true;
  if (!page.floatItems.empty()) return true;
  // A table the output keeps as a picture stays in its area: its text is there all the same.
  for (const CPageArea* area : page.tableAreas) {
    if (area != nullptr && area->table && TableHasContent(area->table.get())) return true;
  }
  return false;
}
