// Columns, lines and floating lines of recognised pages. Each line is one paragraph of text with
// blanks, placed by its first word: the layout chose the blanks (or a tab between columns) in
// each gap and the scale that squeezes a line wider than its fit width, and the distance to the
// next object becomes line spacing and spacer paragraphs.
#include <algorithm>
#include <iterator>
#include <vector>

#include "writers/rtf/rtf_escape.h"
#include "writers/rtf/rtf_numbers.h"
#include "writers/rtf/rtf_writer.h"

namespace {

// The spacer written after a table that ends the page's text.
constexpr const char* kTableEndSpacer = "\\pard\\sl-14\\slmult0\\par";

}  // namespace

// The runs of a line and the height they measured.
struct CRtfWriter::MeasuredRuns {
  std::string text;
  float height = 0;           // the tallest word; 0 or less when none could be measured
  float tallSize = 0;         // the size of that word
  std::vector<int> tabStops;  // twips, of the tabs between its words, for the paragraph's header
};

CRtfWriter::MeasuredRuns CRtfWriter::OcrLineRuns(const nsPDFData::CTextLine& line,
                                                 float frameLeft) {
  RtfRunState& state = RunState();
  MeasuredRuns runs;
  std::vector<const nsPDFData::CTextWord*> words;
  for (const nsPDFData::CTextBase* item : line.words) {
    if (const nsPDFData::CTextWord* word = nsPDFData::AsWord(item)) words.push_back(word);
  }
  const nsPDFData::CTextWord* previous = nullptr;
  for (const nsPDFData::CTextWord* word : words) {
    // A word the layout could not measure keeps its box.
    const bool measured = word->recognised.height > 0;
    const float height = measured ? word->recognised.height : word->rect.height;
    if (height > runs.height) {
      runs.height = height;
      runs.tallSize = word->format.size;
    }
    std::string gap;
    if (previous != nullptr) {
      gap = BuildWordGapText(previous->spacesAfter);
      if (previous->spacesAfter < 0)
        runs.tabStops.push_back(WordGapTabStop(word->rect.x - frameLeft));
    }
    runs.text += BuildOcrRun(state, RunFormat(*word), EscapeRtfText(word->text),
                             static_cast<int>(words.size()), gap);
    previous = word;
  }
  return runs;
}

std::string CRtfWriter::WriteOcrColumn(const nsPDFData::CTextLine& column, const OcrFrame& frame) {
  std::string before;
  std::string text;
  for (auto it = column.children.begin(); it != column.children.end(); ++it) {
    const nsPDFData::CTextBase* child = *it;
    const auto following = std::next(it);
    const bool lastInColumn = following == column.children.end();
    const nsPDFData::CTextBase* next = lastInColumn ? frame.nextBlock : *following;
    nextObject_ = next;
    const float top = child->rect.y;
    const float distanceToNext = (next != nullptr ? next->rect.y : frame.bottom) - top;
    if (it == column.children.begin()) {
      before = BuildVerticalSpacer(RunState(), top, frame.top, carry_, frame.inTable);
      carry_ = LostTwipFraction(top - frame.top);
    }
    if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(child)) {
      // Tables do not nest: a table met inside a cell is left out of it.
      if (frame.inTable) continue;
      text += FlushPendingSpace(RunState(), false);
      int extra = 0;
      text += BuildOcrTableRtf(*table, TextHolder::kPageFlow, 0, extra);
      // The cells' lines set the next object of their own frames; the table's is this one.
      nextObject_ = next;
      if (next != nullptr) {
        text += SpaceAfter(top, distanceToNext, table->rect.height + static_cast<float>(extra),
                           lastInColumn, false);
      } else {
        text += kTableEndSpacer;
      }
    } else if (const nsPDFData::CTextLine* line = nsPDFData::AsLine(child)) {
      OcrFrame lineFrame = frame;
      lineFrame.lastChild = lastInColumn;
      text += WriteOcrLine(*line, column, distanceToNext, lineFrame);
    }
  }
  return before + text;
}

std::string CRtfWriter::WriteOcrLine(const nsPDFData::CTextLine& line,
                                     const nsPDFData::CTextLine& column, float distanceToNext,
                                     const OcrFrame& frame) {
  const MeasuredRuns runs = OcrLineRuns(line, frame.left);
  RtfLineSpacing spacing = ChooseLineSpacing(distanceToNext, runs.height, runs.tallSize);
  spacing.spacing += carry_;
  const int scale = line.recognised.scale;
  float left = line.rect.x;
  if (frame.inTable) {
    left -= frame.left;
  } else if (columnsOpen_ && frame.columnNumber != 1) {
    left -= column.rect.x;
  }
  RtfRunState& state = RunState();
  const std::string header =
      BuildOcrParagraphHeader(state, spacing, left, scale, frame.inTable, runs.tabStops);
  carry_ = LostTwipFraction(spacing.spacing);
  std::string after;
  if (nextObject_ != nullptr) {
    const float covered = spacing.proportional ? distanceToNext : spacing.spacing;
    after = SpaceAfter(line.rect.y, distanceToNext, covered, frame.lastChild, frame.inTable);
  }
  state.EndLine();
  return header + runs.text + "\\par" + after;
}

std::string CRtfWriter::SpaceAfter(float top, float distanceToNext, float covered,
                                   bool lastInColumn, bool inTable) {
  // The last child of a column of several leaves the gap below to the section's end.
  if (columnsOpen_ && lastInColumn && !inTable) {
    sectionBottom_ = std::max(sectionBottom_, top + covered);
    return std::string();
  }
  const std::string text =
      BuildVerticalSpacer(RunState(), top + distanceToNext, top + covered, carry_, inTable);
  carry_ = LostTwipFraction(distanceToNext - covered);
  return text;
}

std::string CRtfWriter::WriteFloatingLine(const nsPDFData::CTextLine& line, const RectF& item) {
  RtfRunState& state = RunState();
  const MeasuredRuns runs = OcrLineRuns(line, item.x);
  const std::string before = BuildVerticalSpacer(state, line.rect.y, item.y, 0, false);
  const float localCarry = LostTwipFraction(line.rect.y - item.y);
  RtfLineSpacing spacing = ChooseLineSpacing(item.height, runs.height, runs.tallSize);
  spacing.spacing += localCarry;
  const std::string header = BuildOcrParagraphHeader(state, spacing, line.rect.x - item.x,
                                                     line.recognised.scale, false, runs.tabStops);
  state.EndLine();
  return before + header + runs.text + "\\par";
}
