// Collects a cell's lines depth first: an object with words, or without children, is a line;
// a container without words is looked into.
#include "writers/xlsx/cell_lines.h"

#include "model/logic_table.h"

namespace {

// A cell's lines are at most this many containers deep (paragraph, column, block).
constexpr int kMaxCellDepth = 8;

void Collect(const nsPDFData::CTextLine& container, int depth,
             std::vector<const nsPDFData::CTextLine*>& lines) {
  for (const nsPDFData::CTextBase* child : container.children) {
    if (nsPDFData::AsTable(child)) continue;
    const auto* line = nsPDFData::AsLine(child);
    if (!line) continue;
    if (line->words.empty() && !line->children.empty() && depth < kMaxCellDepth) {
      Collect(*line, depth + 1, lines);
    } else {
      lines.push_back(line);
    }
  }
}

}  // namespace

std::vector<const nsPDFData::CTextLine*> CollectCellLines(const nsPDFData::CTextLine& content) {
  std::vector<const nsPDFData::CTextLine*> lines;
  Collect(content, 0, lines);
  return lines;
}
