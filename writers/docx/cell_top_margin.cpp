// The gap every cell of a table opens with, given once as the table's top cell margin (see
// cell_top_margin.h).
#include "writers/docx/cell_top_margin.h"

#include <optional>

#include "foundation/text.h"
#include "writers/docx/table_markup.h"

namespace docx {
namespace {

// Whether the child is written as a paragraph of text: not a spacer, not empty, not a table.
bool IsTextParagraph(const nsPDFData::CTextBase* child) {
  const nsPDFData::CTextLine* line = nsPDFData::AsLine(child);
  if (line == nullptr || line->isSpacer || nsPDFData::AsTable(line) != nullptr) return false;
  if (line->children.empty() && line->words.empty()) return false;
  return !(line->children.size() == 1 && nsPDFData::AsTable(line->children.front()) != nullptr);
}

}  // namespace

int WrittenSpaceBefore(const nsPDFData::CTextLine& paragraph) {
  if (paragraph.lineRule == nsPDFData::kLineRuleNone || paragraph.spaceBefore <= 0) return 0;
  return PointsToTwips(paragraph.spaceBefore);
}

LeadingSpacers LeadingSpacersOf(const nsPDFData::CTextLine& content) {
  LeadingSpacers spacers;
  spacers.rest = content.children.begin();
  for (; spacers.rest != content.children.end(); ++spacers.rest) {
    const nsPDFData::CTextLine* line = nsPDFData::AsLine(*spacers.rest);
    if (line == nullptr || !line->isSpacer) break;
    const int height = PointsToTwips(line->lineSpacing);
    // A spacer of no height is not room a margin gives.
    if (height <= 0) break;
    spacers.height += height;
  }
  return spacers;
}

int SharedCellTopMargin(const nsPDFData::CLogicTable& table) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  std::optional<int> shared;
  for (const auto& cell : table.cells) {
    if (cell == nullptr || !CellFitsGrid(*cell, rows, columns)) continue;
    if (cell->lastRow != cell->firstRow) return 0;
    const nsPDFData::CTextLine* content = nsPDFData::AsLine(cell->content.get());
    if (content == nullptr) return 0;
    const LeadingSpacers spacers = LeadingSpacersOf(*content);
    if (spacers.rest == content->children.end() || !IsTextParagraph(*spacers.rest)) return 0;
    const int gap = spacers.height + WrittenSpaceBefore(*nsPDFData::AsLine(*spacers.rest));
    if (gap <= 0 || (shared && *shared != gap)) return 0;
    shared = gap;
  }
  return shared.value_or(0);
}

}  // namespace docx
