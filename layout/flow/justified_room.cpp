// The shared edge of a column's justified paragraphs, found in one pass over their full lines
// (every line but a paragraph's last, which is set ragged): each line needs room up to the end
// of its text as the PDF painted it, and up to where its words and plain blanks end at their
// natural width in the output fonts. The furthest of these, rounded out to the frame grid, is
// the column's edge; lines then spread by the reader's justification end where the PDF ends
// them, and none is broken where the PDF did not break it.
#include "layout/flow/justified_room.h"

#include <algorithm>
#include <cmath>

#include "layout/flow/flow_measure.h"
#include "layout/flow/line_measure.h"

using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Room given beyond a line's natural width where that passes its painted text (points): lengths
// are written in whole twips and readers round glyph advances their own way.
constexpr float kRoomOverNatural = 0.25f;
// Percent of a word's natural width at which its horizontal scale leaves it.
constexpr float kFullScalePercent = 100;

float WordWidth(CTextWord& word, TextMeasureCallback callback) {
  const float scale = word.scalePercent > 0 ? word.scalePercent / kFullScalePercent : 1;
  float width = MeasureWord(&word, callback).width;
  if (word.kerned && word.format.faceOrigin == FaceOrigin::kDocument && word.rect.width > 0)
    width = std::min(width, word.rect.width);
  return width * scale + word.charSpacing * static_cast<float>(word.text.size());
}

// Where the line needs its paragraph's edge: past its text, and past its natural width.
float LineNeed(CTextLine& line, TextMeasureCallback callback) {
  const std::vector<CTextWord*> words = WordsOf(&line);
  if (words.empty()) return 0;
  const float painted = RightOf(words.back()->rect);
  if (callback == nullptr) return painted;
  const float natural = NaturalLineWidth(line, callback);
  if (natural < 0 || line.rect.x + natural <= painted) return painted;
  return line.rect.x + natural + kRoomOverNatural;
}

float ToFrameGrid(float edge) {
  return std::ceil(edge / kJustifiedFrameGrid) * kJustifiedFrameGrid;
}

}  // namespace

float JustifiedLineEdge(CTextLine& line, TextMeasureCallback callback) {
  const float need = LineNeed(line, callback);
  return need > 0 ? ToFrameGrid(need) : 0;
}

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

float JustifiedEdge(const std::vector<CTextLine*>& paragraphs, TextMeasureCallback callback) {
  float edge = 0;
  for (CTextLine* paragraph : paragraphs) {
    // Right-to-left lines start at the right indent: their edge is where they start.
    if (paragraph->alignment != nsPDFData::kAlignJustify || paragraph->rightToLeft) continue;
    std::vector<CTextLine*> lines;
    for (nsPDFData::CTextBase* child : paragraph->children) {
      CTextLine* line = nsPDFData::AsLine(child);
      if (line != nullptr && line->kind == nsPDFData::kTextLine && !line->words.empty())
        lines.push_back(line);
    }
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      edge = std::max(edge, JustifiedLineEdge(*lines[i], callback));
    }
  }
  return edge;
}
