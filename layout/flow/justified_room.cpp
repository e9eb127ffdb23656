// Room for the full lines of justified paragraphs: each line but a paragraph's last is measured
// at its natural width in the output fonts and set against the room from where it starts to the
// column's right edge less the paragraph's right indent. The largest shortfall (with a little
// over, for rounding to twips) comes off the right indent: the lines then spread a fraction of a
// point further right, and no line is broken where the PDF did not break it. A lack of room
// only the column's gap could give is left alone.
#include "layout/flow/justified_room.h"

#include <algorithm>

#include "layout/flow/flow_measure.h"
#include "layout/flow/line_measure.h"

using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Room given beyond a line's measured shortfall (points): lengths are written in whole twips and
// readers round glyph advances their own way.
constexpr float kRoomOverShortfall = 0.25f;
// Percent of a word's natural width at which its horizontal scale leaves it.
constexpr float kFullScalePercent = 100;

float WordWidth(CTextWord& word, TextMeasureCallback callback) {
  const float scale = word.scalePercent > 0 ? word.scalePercent / kFullScalePercent : 1;
  return MeasureWord(&word, callback).width * scale +
         word.charSpacing * static_cast<float>(word.text.size());
}

// The right edge of the column a line starts in: a paragraph that goes on across a column
// break has lines in two.
float ColumnRightAt(const CTextLine& block, float x) {
  float right = 0;
  for (const nsPDFData::CTextBase* column : block.children) {
    if (column->rect.x <= x || right == 0) right = RightOf(column->rect);
  }
  return right;
}

// The largest amount by which a line of the paragraph but its last (the one line set ragged)
// measures wider than its room.
float Shortfall(const CTextLine& block, CTextLine& paragraph, TextMeasureCallback callback) {
  float shortfall = 0;
  std::size_t index = 0;
  const std::size_t count = paragraph.children.size();
  for (nsPDFData::CTextBase* child : paragraph.children) {
    CTextLine* line = nsPDFData::AsLine(child);
    if (++index == count || line == nullptr || line->kind != nsPDFData::kTextLine) continue;
    const float width = NaturalLineWidth(*line, callback);
    if (width < 0) continue;
    const float right = ColumnRightAt(block, line->rect.x) - paragraph.rightIndent;
    shortfall = std::max(shortfall, width - (right - line->rect.x));
  }
  return shortfall;
}

}  // namespace

float NaturalLineWidth(CTextLine& line, TextMeasureCallback callback) {
  const std::vector<CTextWord*> words = WordsOf(&line);
  if (words.empty()) return -1;
  float width = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    CTextWord& word = *words[i];
    if (word.spacesAfter < 0) return -1;
    width += WordWidth(word, callback);
    if (i + 1 < words.size() && word.spacesAfter > 0) {
      width += MeasureSpace(&word, callback).width * static_cast<float>(word.spacesAfter);
    }
  }
  return width;
}

void MakeRoomForJustifiedLines(CTextLine& block, TextMeasureCallback callback) {
  if (callback == nullptr) return;
  for (nsPDFData::CTextBase* c : block.children) {
    CTextLine* column = nsPDFData::AsLine(c);
    if (column == nullptr) continue;
    for (nsPDFData::CTextBase* child : column->children) {
      CTextLine* paragraph = nsPDFData::AsLine(child);
      // Right-to-left lines start at the right indent: moving it would move where they start.
      if (paragraph == nullptr || paragraph->isSpacer || paragraph->rightToLeft ||
          paragraph->alignment != nsPDFData::kAlignJustify || nsPDFData::AsTable(child) != nullptr)
        continue;
      const float shortfall = Shortfall(block, *paragraph, callback);
      if (shortfall <= 0) continue;
      paragraph->rightIndent =
          std::max(0.0f, paragraph->rightIndent - shortfall - kRoomOverShortfall);
    }
  }
}
