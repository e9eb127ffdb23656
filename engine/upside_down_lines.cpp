// Finds the lines of a text page whose glyphs all read upside down, gathers those stacked one
// above the next (in reading order each next line lies above the one before) into runs, and
// turns each run's words about the run's middle.
#include "engine/upside_down_lines.h"

#include <cmath>
#include <cstddef>

#include "engine/capture/text_page.h"
#include "engine/capture/text_turn.h"
#include "model/text_word.h"

namespace {

// The next line of a run lies above the one before: it may reach this share of its own height
// into it (tall glyphs of tight lines overlap) ...
constexpr float kStackOverlapHeights = 0.5f;
// ... and leave at most this many of its heights between them (wider is a gap between blocks).
constexpr float kStackGapHeights = 1.0f;

// The span's glyphs read upside down, by the matrix the device noted for them.
bool ReadsUpsideDown(const TextSpan& span) {
  const float* m = span.matrix;
  return GlyphsReadUpsideDown(m[0], m[1], m[3]);
}

// Every span of the line that holds more than blanks reads upside down, and there is one.
bool LineUpsideDown(const TextLine& line) {
  bool any = false;
  for (const TextSpan& span : line.spans) {
    if (span.number < 0) continue;
    if (!ReadsUpsideDown(span)) return false;
    any = true;
  }
  return any;
}

// `next` continues the run whose last line is `last`: it stands above it, close, and the two
// share some of their width.
bool StacksAbove(const TextBox& next, const TextBox& last) {
  const float height = next.y1 - next.y0;
  if (!(height > 0)) return false;
  const bool above = next.y1 <= last.y0 + kStackOverlapHeights * height;
  const bool close = last.y0 - next.y1 <= kStackGapHeights * height;
  const bool shareWidth = next.x0 < last.x1 && last.x0 < next.x1;
  return above && close && shareWidth;
}

// Gives lines [first, end) of `turns` the half turn about the middle of `box`.
void TurnRun(std::vector<LineTurn>& turns, std::size_t first, std::size_t end, const TextBox& box) {
  for (std::size_t i = first; i < end; ++i) turns[i] = {true, box.x0 + box.x1, box.y0 + box.y1};
}

RectF Turned(const RectF& r, const LineTurn& turn) {
  return {turn.sumX - (r.x + r.width), turn.sumY - (r.y + r.height), r.width, r.height};
}

}  // namespace

std::vector<LineTurn> UpsideDownLineTurns(const TextPage& page) {
  std::vector<LineTurn> turns;
  std::size_t runStart = 0;
  bool inRun = false;
  TextBox runBox, lastBox;
  for (const TextBlock& block : page.blocks) {
    for (const TextLine& line : block.lines) {
      const std::size_t index = turns.size();
      turns.emplace_back();
      const bool upsideDown = LineUpsideDown(line) && !line.box.IsEmpty();
      if (inRun && !(upsideDown && StacksAbove(line.box, lastBox))) {
        TurnRun(turns, runStart, index, runBox);
        inRun = false;
      }
      if (!upsideDown) continue;
      if (!inRun) {
        inRun = true;
        runStart = index;
        runBox = TextBox{};
      }
      runBox.Include(line.box);
      lastBox = line.box;
    }
  }
  if (inRun) TurnRun(turns, runStart, turns.size(), runBox);
  return turns;
}

void TurnWord(nsPDFData::CTextWord& word, const LineTurn& turn) {
  if (!turn.turned) return;
  word.rect = Turned(word.rect, turn);
  for (RectF& box : word.charRects) box = Turned(box, turn);
}
