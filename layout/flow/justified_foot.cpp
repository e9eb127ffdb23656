// Marks the full last line of a justified paragraph cut at its column's foot, so that writers
// end it with a break and readers justify it as the PDF did. A line counts as full when it ends
// within kFullFootLineSlack of the paragraph's shortest full line: justified lines end at one
// edge to a fraction of a point, while a paragraph's real last line stops wherever its text does.
// A justified paragraph of a single line was read so from its column's edge, and is full.
#include "layout/flow/justified_foot.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "layout/flow/justified_room.h"
#include "layout/flow/line_measure.h"
#include "model/geometry.h"
#include "model/logic_table.h"

using nsPDFData::CTextLine;

namespace {

// How far short of the paragraph's shortest full line (points) its last line may end and still
// be full: a reader's justified lines end within half a point of one another.
constexpr float kFullFootLineSlack = 1.0f;

}  // namespace

bool MarkJustifiedFootLine(CTextLine& column) {
  if (column.children.empty()) return false;
  CTextLine* paragraph = nsPDFData::AsLine(column.children.back());
  if (paragraph == nullptr || nsPDFData::AsTable(paragraph) != nullptr || paragraph->isSpacer)
    return false;
  const std::vector<CTextLine*> lines = JustifiedLines(*paragraph);
  // Every child must be a text line: a table among them ends the paragraph's own flow.
  if (lines.empty() || lines.size() != paragraph->children.size()) return false;
  CTextLine* last = lines.back();
  if (WordsOf(last).size() < 2) return false;
  // A single line is justified only by the column's justified text, when it ends at its edge.
  if (lines.size() == 1) {
    last->endsWithBreak = 1;
    return true;
  }
  float shortestFull = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    shortestFull = std::min(shortestFull, RightOf(lines[i]->rect));
  if (RightOf(last->rect) < shortestFull - kFullFootLineSlack) return false;
  last->endsWithBreak = 1;
  return true;
}
