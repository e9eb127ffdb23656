// Placement of recognised lines. The OCR flow leaves each line with its box and its words with
// theirs; this pass adds what the writers of recognised pages would otherwise each work out for
// themselves: the words measured in their fonts, the blanks or tab in each gap, the width a line
// may take before it is condensed and the scale that condenses it, and the line's top moved to
// where its measured text stands on the recogniser's baseline (the ink's top lies lower by the
// face's internal leading, which would put every line too low). The frames are walked as the
// writers walk them: the columns of each block, the cells of tables (in columns and floating),
// and the floating objects.
#include "layout/flow/recognised_lines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "layout/flow/recognised_spacing.h"
#include "model/logic_table.h"
#include "model/text_word.h"

using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Ratios of fit width to measured width this close to 1 keep the natural width.
constexpr float kNoScaleRatio = 0.995f;
// The narrowest scale a condensed line takes (percent).
constexpr int kMinScale = 1;
// A line set closer than its height keeps this much (points) below its pitch: the writers round
// tops and heights up to twentieths of a point, and a line exactly as high as its pitch would
// then no longer fit above the next one.
constexpr float kPitchRoundingRoom = 0.1f;

void MeasureRecognisedWord(CTextWord& word, TextMeasureCallback measure) {
  RecognisedWordMetrics metrics;
  metrics.baseline = word.recognised.baseline;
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

// The baseline of a line: the mean of its words' (they lie on one straight line, so this is its
// height at their middle); negative when no word has one.
float LineBaseline(const CTextLine& line) {
  float sum = 0;
  int count = 0;
  for (const CTextBase* item : line.words) {
    const auto* word = nsPDFData::AsWord(item);
    if (word == nullptr || word->recognised.baseline < 0) continue;
    sum += word->recognised.baseline;
    ++count;
  }
  return count > 0 ? sum / static_cast<float>(count) : -1;
}

// The lines of a column (not its tables) stand on their baselines. Lines set closer than their
// measured height take the distance to their nearer neighbour as their height: a line of exact
// height keeps its baseline where the placement put it, while a proportional one would not.
void SetColumnOnBaselines(CTextLine& column) {
  std::vector<CTextLine*> lines;
  for (CTextBase* child : column.children) {
    auto* line = nsPDFData::AsLine(child);
    if (line != nullptr && line->kind == nsPDFData::kTextLine && LineBaseline(*line) >= 0)
      lines.push_back(line);
  }
  std::vector<float> pitches(lines.size(), INFINITY);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const float pitch = LineBaseline(*lines[i + 1]) - LineBaseline(*lines[i]);
    if (!(pitch > 0)) continue;
    pitches[i] = std::min(pitches[i], pitch);
    pitches[i + 1] = std::min(pitches[i + 1], pitch);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float& height = lines[i]->recognised.textHeight;
    height = std::min(height, pitches[i] - kPitchRoundingRoom);
    SetRecognisedLineOnBaseline(*lines[i]);
  }
}

// The container's box grows to hold its children where they now stand.
void CoverChildrenVertically(CTextLine& container) {
  for (const CTextBase* child : container.children) {
    const float bottom =
        std::max(container.rect.y + container.rect.height, child->rect.y + child->rect.height);
    container.rect.y = std::min(container.rect.y, child->rect.y);
    container.rect.height = bottom - container.rect.y;
  }
}

// The blanks or tab after each word but the last, from the gaps between their boxes.
void SetWordGaps(const std::vector<CTextWord*>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    CTextWord& word = *words[i];
    if (i + 1 == words.size()) {
      word.spacesAfter = 0;
      break;
    }
    const CTextWord& next = *words[i + 1];
    const float gap = next.rect.x - RightOf(word.rect);
    word.spacesAfter =
        RecognisedGapBlanks(gap, std::max(word.recognised.blankWidth, next.recognised.blankWidth),
                            std::max(word.format.size, next.format.size));
  }
}

// The scale that condenses the measured words and gaps into `fitWidth`; 100 when they fit or a
// word or blank has no measured width.
int LineScale(const std::vector<CTextWord*>& words, float fitWidth) {
  float natural = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const CTextWord& word = *words[i];
    if (!(word.recognised.width > 0)) return 100;
    natural += word.recognised.width;
    if (i + 1 == words.size()) break;
    if (word.spacesAfter < 0) {
      natural += std::max(0.0f, words[i + 1]->rect.x - RightOf(word.rect));
    } else {
      if (!(word.recognised.blankWidth > 0)) return 100;
      natural += word.recognised.blankWidth * static_cast<float>(word.spacesAfter);
    }
  }
  if (!(natural > 0)) return 100;
  const float ratio = fitWidth / natural;
  if (ratio > kNoScaleRatio) return 100;
  return std::clamp(static_cast<int>(100 * ratio), kMinScale, 100);
}

}  // namespace

int RecognisedGapBlanks(float gap, float blank, float size) {
  if (size > 0 && gap >= kRecognisedColumnGapEms * size) return -1;
  if (!(blank > 0) || !(gap > 0)) return 1;
  return std::max(1, static_cast<int>(gap / blank));
}

void PlaceRecognisedLine(CTextLine& line, float right, TextMeasureCallback measure) {
  float tallest = 0;
  std::vector<CTextWord*> words;
  for (CTextBase* item : line.words) {
    auto* word = nsPDFData::AsWord(item);
    if (word == nullptr) continue;
    MeasureRecognisedWord(*word, measure);
    tallest = std::max(tallest, word->recognised.height);
    words.push_back(word);
  }
  SetWordGaps(words);
  RecognisedLinePlacement& placement = line.recognised;
  placement.placed = true;
  placement.textHeight = tallest;
  const float freeRoom = std::max(0.0f, right - RightOf(line.rect));
  placement.fitWidth = line.rect.width + kFreeRoomShare * freeRoom;
  placement.scale = LineScale(words, placement.fitWidth);
}

void SetRecognisedLineOnBaseline(CTextLine& line) {
  const float height = line.recognised.textHeight;
  const float baseline = LineBaseline(line);
  if (!(height > 0) || baseline < 0) return;
  line.rect.y = baseline - kBaselineShareOfLineHeight * height;
  line.rect.height = height;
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
      SetColumnOnBaselines(*columns[j]);
      CoverChildrenVertically(*columns[j]);
    }
    CoverChildrenVertically(*block);
  }
  for (CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    if (auto* object = nsPDFData::AsLine(item->object.get())) {
      PlaceRecognisedFrame(*object, RightOf(FloatingBox(*item)), measure);
    }
  }
  PlaceRecognisedPageVertically(page);
}
