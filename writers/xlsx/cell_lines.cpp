// Collects a cell's lines depth first: an object with words, or without children, is a line;
// a container without words is looked into, and so are the cells of a table nested in the cell.
#include "writers/xlsx/cell_lines.h"

#include "model/logic_table.h"
#include "model/run_joining.h"
#include "model/table_text.h"

namespace {

// A cell's lines are at most this many containers deep (paragraph, column, block).
constexpr int kMaxCellDepth = 8;

// Each line with the container it sits in.
struct HeldLine {
  const nsPDFData::CTextLine* line;
  const nsPDFData::CTextLine* holder;
};

void Collect(const nsPDFData::CTextLine& container, int depth, std::vector<HeldLine>& lines) {
  for (const nsPDFData::CTextBase* child : container.children) {
    if (const auto* nested = nsPDFData::AsTable(child)) {
      // A table nested in the cell: its cells' lines in reading order, each cell's apart.
      if (depth >= kMaxCellDepth) continue;
      for (const CLogicCell* cell : nsPDFData::CellsInReadingOrder(*nested)) {
        if (const auto* content = nsPDFData::AsLine(cell->content.get()))
          Collect(*content, depth + 1, lines);
      }
      continue;
    }
    const auto* line = nsPDFData::AsLine(child);
    if (!line) continue;
    if (line->words.empty() && !line->children.empty() && depth < kMaxCellDepth) {
      Collect(*line, depth + 1, lines);
    } else {
      lines.push_back({line, &container});
    }
  }
}

}  // namespace

std::vector<const nsPDFData::CTextLine*> CollectCellLines(const nsPDFData::CTextLine& content) {
  std::vector<HeldLine> held;
  Collect(content, 0, held);
  std::vector<const nsPDFData::CTextLine*> lines;
  for (const HeldLine& h : held) lines.push_back(h.line);
  return lines;
}

std::vector<std::vector<const nsPDFData::CTextLine*>> CollectCellParagraphs(
    const nsPDFData::CTextLine& content) {
  std::vector<HeldLine> held;
  Collect(content, 0, held);
  std::vector<std::vector<const nsPDFData::CTextLine*>> paragraphs;
  const nsPDFData::CTextLine* holder = nullptr;
  for (const HeldLine& h : held) {
    if (paragraphs.empty() || h.holder != holder) paragraphs.emplace_back();
    paragraphs.back().push_back(h.line);
    holder = h.holder;
  }
  return paragraphs;
}

std::vector<const nsPDFData::CLogicTable*> FloatingTables(const nsPDFData::CTextPage& page) {
  std::vector<const nsPDFData::CLogicTable*> tables;
  for (const CFloatItem* item : page.floatItems) {
    const nsPDFData::CTextBase* object = item ? item->object.get() : nullptr;
    if (const auto* table = nsPDFData::AsTable(object)) {
      tables.push_back(table);
    } else if (const auto* paragraph = nsPDFData::AsLine(object)) {
      for (const nsPDFData::CTextBase* child : paragraph->children) {
        if (const auto* inner = nsPDFData::AsTable(child)) tables.push_back(inner);
      }
    }
  }
  return tables;
}

std::vector<std::vector<const nsPDFData::CTextLine*>> FloatingTextLines(
    const nsPDFData::CTextPage& page) {
  std::vector<std::vector<const nsPDFData::CTextLine*>> items;
  for (const CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    std::vector<const nsPDFData::CTextLine*> lines;
    nsPDFData::CollectTextLines(item->object.get(), lines);
    if (!lines.empty()) items.push_back(std::move(lines));
  }
  return items;
}
