// A column section begins where its first column begins. When the first column opens with a
// heading (or any text) that lies above the top of every other column, the other columns would
// have to be pushed down by spacers to keep their place, and a paragraph that runs on from the
// first column's foot into the next one could not start at that column's top. Such lines are
// therefore taken out of the section into a one-column block just before it.
#include "layout/flow/column_heads.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "layout/flow/flow_geometry.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

// A line may reach this far (points) below the other columns' top and still count as above them:
// the boxes of neighbouring lines overlap by a little when lines are set tight.
constexpr float kAboveTolerance = 1;

bool IsTextLine(const CTextBase* node) {
  const CTextLine* line = nsPDFData::AsLine(node);
  return line != nullptr && line->kind == nsPDFData::kTextLine && !line->isSpacer;
}

// The top of the highest line in the section's columns after the first; the largest float when
// they hold nothing.
float TopOfLaterColumns(const CTextLine& section) {
  float top = std::numeric_limits<float>::max();
  for (auto it = std::next(section.children.begin()); it != section.children.end(); ++it) {
    const CTextLine* column = nsPDFData::AsLine(*it);
    if (column == nullptr) continue;
    for (const CTextBase* child : column->children) top = std::min(top, child->rect.y);
  }
  return top;
}

// Takes the lines at the top of the section's first column that end above the other columns
// into a new block; null when there are none, or when they are all the column holds.
CTextLine* TakeLinesAbove(CTextPage* page, CTextLine* section) {
  CTextLine* first = nsPDFData::AsLine(section->children.front());
  if (first == nullptr) return nullptr;
  const float othersTop = TopOfLaterColumns(*section);
  if (othersTop == std::numeric_limits<float>::max()) return nullptr;
  auto& lines = first->children;
  auto end = lines.begin();
  while (end != lines.end() && IsTextLine(*end) &&
         BottomOf((*end)->rect) <= othersTop + kAboveTolerance)
    ++end;
  if (end == lines.begin() || end == lines.end()) return nullptr;
  CTextLine* block = page->arena.Make<CTextLine>(nsPDFData::kTextBlock);
  CTextLine* column = page->arena.Make<CTextLine>(nsPDFData::kTextParagraph);
  block->children.push_back(column);
  column->children.splice(column->children.end(), lines, lines.begin(), end);
  RecomputeBounds(block);
  RecomputeBounds(section);
  return block;
}

}  // namespace

void LiftTextAboveColumns(CTextPage* page) {
  if (page == nullptr) return;
  for (auto it = page->blocks.begin(); it != page->blocks.end(); ++it) {
    CTextLine* section = nsPDFData::AsLine(*it);
    if (section == nullptr || !section->framesColumns) continue;
    if (CTextLine* above = TakeLinesAbove(page, section)) page->blocks.insert(it, above);
  }
}
