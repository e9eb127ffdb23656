// The shared edge of a column's justified paragraphs, found in one pass over their full lines
// (every line but a paragraph's last, which is set ragged): each line needs room up to the end
// of its text as the PDF painted it, and up to where its words and plain blanks end at their
// natural width in the output fonts. A justifying printer ends its lines short of its frame: it
// sets every widened blank on its own grid, and what each blank loses to it is missing at the
// line's end, so a line falls short by about a twip for each of its blanks. Each full line thus
// tells where the frame lay, and the edge is taken at the middle of what the lines tell, which a
// line that was not stretched to the frame does not pull in; a reader that justifies the same way
// then ends each line where the PDF ends it, and none is broken where the PDF did not break it.
// A line broken at a blank also bounds the edge from above: the PDF's frame had no room for the
// next line's first word after it, so an edge reaching that far would let the reader pull the
// word up and set every later line of the paragraph one word off. Where the edge comes within a
// reader's rounding of that reach, the measures cannot tell the two apart, and the page is
// trusted instead: the edge goes just past the furthest painted text, and no nearer the reach
// than halfway, but no nearer the text than the reader's rounding clear of the reach; where the
// reach falls inside the painted text, the measures are not trusted to widen the edge at all.
// Kerned text is set by the reader with the face's pair kerning, blanks included (a serif face
// kerns a full stop and the blank after it by a third of a point): its reach is measured shaped,
// as one run, which the painted widths of its words (each off by the printer's rounding of its
// glyph positions) cannot tell to better than half a point a line. A kerned line's own width is
// measured shaped too, and given a twip of room over it rather than a quarter point: more would
// take a narrow column's edge past the frame its lines tell.
#include "layout/flow/justified_room.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/kerned_runs.h"
#include "layout/flow/line_measure.h"

using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Room given beyond a line's natural width where that passes its painted text (points): lengths
// are written in whole twips and readers round glyph advances their own way.
constexpr float kRoomOverNatural = 0.25f;
// Room given beyond a kerned line's shaped width (points): one twip, the unit lengths are written
// in; the shaped width leaves only the reader's rounding, and more room than this lets the edge
// pass the frame the lines tell.
constexpr float kRoomOverShaped = 0.05f;
// How much wider or narrower (points) a sum of measured advances over a line may come out than
// the reader sets it: readers round each kerned advance to their own units. An edge this close
// to a next word's reach may let the word up. A reach measured shaped is off by no more than
// kShapedWidthRounding.
constexpr float kReachUncertainty = 0.5f;
// How far (points) past the furthest painted text the edge goes where the next word's reach is
// near: a little of the printer's shortfall, and no more, so as not to let the word up.
constexpr float kPaintedFrameInset = 0.3f;
// How far (points) a justifying printer's line falls short of its frame for each of its blanks:
// it places widened blanks on a grid of two twips and loses half a step a blank on average
// (measured on one-column pages of 10 and 20 blanks a line and on two-column ones of 4).
constexpr float kPrinterShortfallPerBlank = 0.05f;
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
  const LineWords words = WordsOf(&line);
  if (words.empty()) return 0;
  const float painted = RightOf(words.back()->rect);
  if (callback == nullptr) return painted;
  // A kerned run is measured as the reader shapes it, which leaves only its rounding.
  const float shaped = ShapedRunWidth(words, callback);
  const float natural = shaped > 0 ? shaped : NaturalLineWidth(line, callback);
  const float room = shaped > 0 ? kRoomOverShaped : kRoomOverNatural;
  if (natural < 0 || line.rect.x + natural <= painted) return painted;
  return line.rect.x + natural + room;
}

int BlankCount(const LineWords& words) {
  int blanks = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) blanks += std::max(0, words[i]->spacesAfter);
  return blanks;
}

// Where the printer's frame lay by one full line: past its painted end by what its blanks lost.
float FrameByLine(CTextLine& line) {
  const LineWords words = WordsOf(&line);
  if (words.empty()) return 0;
  return RightOf(words.back()->rect) +
         kPrinterShortfallPerBlank * static_cast<float>(BlankCount(words));
}

// The middle of the frames the full lines tell (the upper one of an even count).
float MiddleFrame(std::vector<float> frames) {
  if (frames.empty()) return 0;
  const auto middle = frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2);
  std::nth_element(frames.begin(), middle, frames.end());
  return *middle;
}

float ToFrameGrid(float edge) {
  return std::ceil(edge / kJustifiedFrameGrid) * kJustifiedFrameGrid;
}

// The natural width of the leading words up to the first blank: what a reader keeps together
// at a line break.
float LeadingWordWidth(std::span<CTextWord* const> words, TextMeasureCallback callback) {
  float width = 0;
  for (CTextWord* word : words) {
    width += WordWidth(*word, callback);
    if (word->spacesAfter != 0) break;
  }
  return width;
}

// A next word's reach: where the next line's first word would end were it set after the line's
// last word and one plain blank, and how far the reader may set it from there.
struct Reach {
  float end = std::numeric_limits<float>::infinity();  // no bound
  float uncertainty = kReachUncertainty;
};

// The reach of the next line's first word after the line: measured shaped where both lines are
// one kerned run and the measure has shaped widths, else from the words' own widths; no bound
// where the line does not end at a blank or either line cannot be measured.
Reach NextWordReach(CTextLine& line, CTextLine& next, TextMeasureCallback callback) {
  const LineWords words = WordsOf(&line);
  const LineWords nextWords = WordsOf(&next);
  if (callback == nullptr || words.empty() || nextWords.empty() || words.back()->spacesAfter <= 0)
    return {};
  // The line's words, its last one's blanks and the next line's leading words, as one run; a
  // line whose first word is not kerned is no kerned run, and is not gathered.
  if (words.front()->kerned) {
    std::vector<CTextWord*> run(words.begin(), words.end());
    for (CTextWord* word : nextWords) {
      run.push_back(word);
      if (word->spacesAfter != 0) break;
    }
    const float shaped = ShapedRunWidth(run, callback);
    if (shaped > 0) return {line.rect.x + shaped, kShapedWidthRounding};
  }
  const float natural = NaturalLineWidth(line, callback);
  if (natural < 0) return {};
  return {line.rect.x + natural + MeasureSpace(words.back(), callback).width +
          LeadingWordWidth(nextWords, callback)};
}

}  // namespace

std::vector<CTextLine*> JustifiedLines(CTextLine& paragraph) {
  std::vector<CTextLine*> lines;
  // Right-to-left lines start at the right indent: their edge is where they start.
  if (paragraph.alignment != nsPDFData::kAlignJustify || paragraph.rightToLeft) return lines;
  for (nsPDFData::CTextBase* child : paragraph.children) {
    CTextLine* line = nsPDFData::AsLine(child);
    if (line != nullptr && line->kind == nsPDFData::kTextLine && !line->words.empty())
      lines.push_back(line);
  }
  return lines;
}

float JustifiedLineEdge(CTextLine& line, TextMeasureCallback callback) {
  const float need = LineNeed(line, callback);
  return need > 0 ? ToFrameGrid(need) : 0;
}

float NaturalLineWidth(CTextLine& line, TextMeasureCallback callback) {
  const LineWords words = WordsOf(&line);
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

float JustifiedEdge(const std::vector<CTextLine*>& paragraphs, TextMeasureCallback callback,
                    float glyphInset) {
  float need = 0;             // the furthest a full line needs
  float painted = 0;          // the furthest a full line's text reaches on the page
  std::vector<float> frames;  // where each full line tells the printer's frame lay
  float reach = std::numeric_limits<float>::infinity();  // the nearest next word's reach
  float bound = reach;  // the nearest an edge may come to a next word's reach
  for (CTextLine* paragraph : paragraphs) {
    const std::vector<CTextLine*> lines = JustifiedLines(*paragraph);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      need = std::max(need, LineNeed(*lines[i], callback));
      painted = std::max(painted, LineNeed(*lines[i], nullptr));
      frames.push_back(FrameByLine(*lines[i]));
      const Reach next = NextWordReach(*lines[i], *lines[i + 1], callback);
      reach = std::min(reach, next.end);
      bound = std::min(bound, next.end - next.uncertainty);
    }
    // A last line that ends with a break is full too; its next word is past the column's foot.
    if (!lines.empty() && lines.back()->endsWithBreak != 0) {
      need = std::max(need, LineNeed(*lines.back(), callback));
      painted = std::max(painted, LineNeed(*lines.back(), nullptr));
      frames.push_back(FrameByLine(*lines.back()));
    }
  }
  if (need <= 0) return 0;
  const float edge = std::max({need, painted, MiddleFrame(std::move(frames)) + glyphInset});
  if (edge < bound) return edge;
  // A reach inside the painted text disagrees with the page: the lines get what they need.
  if (painted >= reach) return need;
  // An edge clear of the reach by the reader's rounding lets no word up: trusting the page never
  // takes it nearer than that.
  const float trusted = std::min(painted + kPaintedFrameInset, (painted + reach) / 2);
  return std::min(edge, std::max(trusted, bound));
}

float JustifiedFrameInset(FlowTarget target, bool severalColumns) {
  return target == FlowTarget::kWord && !severalColumns ? flow::kPrintedGlyphInset : 0;
}
