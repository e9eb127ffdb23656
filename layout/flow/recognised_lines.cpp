// Placement of recognised lines. The OCR flow leaves each line with its box and its words with
// theirs; this pass adds what the writers of recognised pages would otherwise each work out for
// themselves: the words measured in their fonts and the width a line may take before it is
// condensed. The frames are walked as the writers walk them: the columns of each block, the
// cells of tables (in columns and floating), and the floating objects.
#include "layout/flow/recognised_lines.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "model/logic_table.h"
#include "model/text_word.h"

using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

void MeasureRecognisedWord(CTextWord& word, TextMeasureCallback measure) {
  RecognisedWordMetrics metrics;
  const CharFormat& f = word.format;
  float width = 0, height = 0;
  if (measure != nullptr &&
      measure(word.text, f.fontName, f.size, f.bold != 0, f.italic != 0, width, height)) {
    metrics.width = width;
    metrics.height = height;
  }
  float blank = 0;
  height = 0;
  if (measure == nullptr ||
      !measure(u" ", f.fontName, f.size, f.bold != 0, f.italic != 0, blank, height) ||
      !(blank > 0)) {
    blank = kUnmeasuredBlankShare * f.size;
  }
  metrics.blankWidth = blank;
  word.recognised = metrics;
}

void PlaceTableCells(CLogicTable& table, TextMeasureCallback measure) {
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  for (const auto& cell : table.cells) {
    if (cell == nullptr || cell->lastCol < 1 || cell->lastCol > columns) continue;
    if (auto* content = nsPDFData::AsLine(cell->content.get())) {
      PlaceRecognisedFrame(*content, table.colBounds[static_cast<std::size_t>(cell->lastCol)],
                           measure);
    }
  }
}

// A floating object's box: the item's own, or its object's when the item has none.
RectF FloatingBox(const CFloatItem& item) {
  if (item.rect.width > 0 || item.rect.height > 0 || item.object == nullptr) return item.rect;
  return item.object->rect;
}

}  // namespace

void PlaceRecognisedLine(CTextLine& line, float right, TextMeasureCallback measure) {
  float tallest = 0;
  for (CTextBase* item : line.words) {
    auto* word = nsPDFData::AsWord(item);
    if (word == nullptr) continue;
    MeasureRecognisedWord(*word, measure);
    tallest = std::max(tallest, word->recognised.height);
  }
  RecognisedLinePlacement& placement = line.recognised;
  placement.placed = true;
  placement.textHeight = tallest;
  const float freeRoom = std::max(0.0f, right - RightOf(line.rect));
  placement.fitWidth = line.rect.width + kFreeRoomShare * freeRoom;
}

void PlaceRecognisedFrame(CTextLine& frame, float right, TextMeasureCallback measure) {
  if (auto* table = nsPDFData::AsTable(&frame)) {
    PlaceTableCells(*table, measure);
    return;
  }
  if (frame.children.empty()) {
    PlaceRecognisedLine(frame, right, measure);
    return;
  }
  for (CTextBase* child : frame.children) {
    if (auto* unit = nsPDFData::AsLine(child)) PlaceRecognisedFrame(*unit, right, measure);
  }
}

void PlaceRecognisedLines(nsPDFData::CTextPage& page) {
  const TextMeasureCallback measure = page.measureCallback;
  for (CTextBase* item : page.blocks) {
    auto* block = nsPDFData::AsLine(item);
    if (block == nullptr) continue;
    std::vector<CTextLine*> columns;
    for (CTextBase* child : block->children) {
      if (auto* column = nsPDFData::AsLine(child)) columns.push_back(column);
    }
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const float right = j + 1 < columns.size() ? columns[j + 1]->rect.x : page.rect.width;
      PlaceRecognisedFrame(*columns[j], right, measure);
    }
  }
  for (CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    if (auto* object = nsPDFData::AsLine(item->object.get())) {
      PlaceRecognisedFrame(*object, RightOf(FloatingBox(*item)), measure);
    }
  }
}
