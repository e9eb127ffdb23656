// Blocks that go on in the section before them: a table opening a section of its own would
// bring the reader's paragraph that starts or ends that section, a line of the page each.
#include "writers/common/section_joins.h"

bool TableAtColumnEdge(const nsPDFData::CTextBase* column, ColumnEdge edge) {
  const auto piece = [edge](const nsPDFData::CTextLine& line) {
    return edge == ColumnEdge::kStart ? line.children.front() : line.children.back();
  };
  const nsPDFData::CTextLine* line = nsPDFData::AsLine(column);
  if (line == nullptr || line->children.empty()) return false;
  if (nsPDFData::AsTable(piece(*line)) != nullptr) return true;
  const nsPDFData::CTextLine* paragraph = nsPDFData::AsLine(piece(*line));
  return paragraph != nullptr && !paragraph->children.empty() &&
         nsPDFData::AsTable(piece(*paragraph)) != nullptr;
}

bool OpensWithTableAfterText(const nsPDFData::CTextLine& previous,
                             const nsPDFData::CTextLine& block) {
  if (block.isSpacer || block.children.size() != 1 ||
      !TableAtColumnEdge(block.children.front(), ColumnEdge::kStart))
    return false;
  if (previous.isSpacer) return true;
  return previous.children.size() == 1 &&
         !TableAtColumnEdge(previous.children.front(), ColumnEdge::kEnd);
}
