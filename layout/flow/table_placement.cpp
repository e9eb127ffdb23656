// Table placement: the table passes leave each detected table in a table area of the page.
// Word-like documents and spreadsheets take a table into the text where it stands; slides place
// it as an object of its own.
#include "layout/flow/table_placement.h"

#include "layout/flow/font_sizes.h"

using nsPDFData::CLogicTable;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

// The item number a placed table starts from: after every word, so it never orders before text.
constexpr int kTableItemNo = 65535;

// Moves the table out of its area into the page's arena; the area stays behind.
CLogicTable* TakeTable(CTextPage* page, CPageArea* area) {
  return page->arena.Adopt(std::move(area->table));
}

}  // namespace

void AddFloatItem(CTextPage* page, nsPDFData::CTextBase* object, const FlowRect& rect) {
  CFloatItem* item = page->arena.Make<CFloatItem>();
  item->object = object;
  item->rect = rect;
  item->rotation = 0;
  page->floatItems.push_back(item);
}

void PlaceTablesInFlow(CTextPage* page, TableWordSizes sizes) {
  std::vector<CPageArea*> areas;
  areas.swap(page->tableAreas);
  for (CPageArea* area : areas) {
    CLogicTable* table = TakeTable(page, area);
    if (!table) continue;
    if (sizes == TableWordSizes::kEvened) EvenTableFontSizes(table);
    table->firstItemNo = kTableItemNo;
    CTextLine* paragraph = page->arena.Make<CTextLine>(nsPDFData::kTextParagraph);
    paragraph->children.push_back(table);
    paragraph->rect = table->rect;
    CTextLine* block = page->arena.Make<CTextLine>(nsPDFData::kTextBlock);
    block->children.push_back(paragraph);
    block->rect = table->rect;
    page->blocks.push_back(block);
  }
}

void PlaceTablesAsFloating(CTextPage* page) {
  std::vector<CPageArea*> areas;
  areas.swap(page->tableAreas);
  for (CPageArea* area : areas) {
    CLogicTable* table = TakeTable(page, area);
    if (!table) continue;
    table->firstItemNo = kTableItemNo;
    AddFloatItem(page, table, FlowRect{});
  }
}

void EvenTableFontSizes(CLogicTable* table) {
  SizeHistogram histogram;
  for (const auto& cell : table->cells) {
    auto* content = cell ? AsLine(cell->content.get()) : nullptr;
    if (!content) continue;
    for (nsPDFData::CTextBase* line : content->children) AddLineToHistogram(histogram, line);
  }
  int size = MostFrequentSize(histogram);
  for (const auto& cell : table->cells) {
    auto* content = cell ? AsLine(cell->content.get()) : nullptr;
    if (content)
      SetLinesFontSize(content, content->children.begin(), content->children.end(), size);
  }
}
