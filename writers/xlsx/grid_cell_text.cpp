// Cell text of the data-structure path. A floating object's lines go into one cell; a gap of
// ten points or more above a line becomes a line feed per ten points, so the cell keeps the
// object's paragraphs apart. The lines of any other cell are one text wrapped on the page and
// are joined by a blank. A gap between words holds as many spaces as fit in it, and at least
// one unless the two are pieces of one word, as every other writer decides.
#include "writers/xlsx/grid_cell_text.h"

#include <algorithm>
#include <cmath>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "model/run_joining.h"
#include "writers/xlsx/csv_table_writer.h"

namespace {

// A measured space is narrowed to this share so that a gap of almost a space still counts.
constexpr float kSpaceShare = 0.8f;
// Without a measurement a space is taken as this share of the font size.
constexpr float kFallbackSpaceShare = 0.2f;
// Measured widths below this are no measurement at all.
constexpr float kMinMeasuredWidth = 1e-13f;
// One line feed for every this many points between a line and the one above it.
constexpr float kPointsPerLineFeed = 10.0f;
// The most spaces one gap becomes; more means a broken measurement, not a wider gap.
constexpr float kMaxGapSpaces = 4096.0f;

int LineFeedsBefore(float top, float prevBottom) {
  const float gap = top - prevBottom;
  if (!(gap >= 0)) return 0;
  return static_cast<int>(std::min(std::trunc(gap / kPointsPerLineFeed), kMaxGapSpaces));
}

// The blank before `word`: across the page from `reference` (the previous word's right edge, or
// the line's start) or, on an upright line (text turned a quarter), whose words stand one above
// the other, down or up the page from the previous word. The words of one line overlap in the
// other direction, so the larger distance is the one along the line.
float WordGap(const GridWord& word, const GridWord* previous, float reference) {
  float gap = word.rect.x - reference;
  if (previous != nullptr) {
    gap = std::max(
        {gap, word.rect.y - BottomOf(previous->rect), previous->rect.y - BottomOf(word.rect)});
  }
  return std::max(gap, 0.0f);
}

// The spaces before `word`: as many narrowed spaces as its gap holds, and one where the gap is
// narrower than that but the words stand apart (two cells of a sheet set close together, text
// set beside a line it was drawn apart from, words of a tilted line); runs whose boxes touch are
// pieces of one word and get none.
int SpacesBefore(const RunMeasureContext& context, const GridWord& word, const GridWord* previous,
                 float reference) {
  const int spaces =
      SpacesForGap(WordGap(word, previous, reference), GridSpaceWidth(context, word));
  if (spaces > 0 || previous == nullptr) return spaces;
  if (word.tiltedAfterBreak) return 1;
  const float size = std::min(previous->format.size, word.format.size);
  const bool touch =
      nsPDFData::BoxesTouch(previous->rect, word.rect, size) &&
      !nsPDFData::DrawnApartBeside(previous->itemNo, previous->rect, word.itemNo, word.rect, size);
  return touch ? 0 : 1;
}

// Where the gap before a line's first word is measured from, for a line starting at `x`: there,
// unless the line is in reading order right to left, its first word standing at its right end;
// then the gap is that before its leftmost word, where the line's text starts on the page.
float FirstWordReference(const GridLine& line, float x) {
  if (line.words.empty()) return x;
  float leftmost = line.words.front().rect.x;
  for (const GridWord& word : line.words) leftmost = std::min(leftmost, word.rect.x);
  return x + (line.words.front().rect.x - leftmost);
}

// The runs of one line, appended to `out`; `lead` goes before its first word (the blank after a
// wrapped line).
void AppendLineRuns(std::string& out, const RunMeasureContext& context, RunFormatting formatting,
                    const GridLine& line, float x, std::string_view lead = {}) {
  float reference = FirstWordReference(line, x);
  const GridWord* previous = nullptr;
  for (const GridWord& word : line.words) {
    const int spaces = SpacesBefore(context, word, previous, reference);
    AppendRichRunStart(out, GridRunStyle(word), formatting);
    if (previous == nullptr) out += lead;
    out.append(static_cast<std::size_t>(spaces), ' ');
    AppendEscapedXmlMarkupToUtf8(out, word.text);
    AppendRichRunEnd(out, context, RunLineEnd::kNone);
    reference = RightOf(word.rect);
    previous = &word;
  }
}

std::string LineText(const RunMeasureContext& context, const GridLine& line, float x) {
  std::string text;
  float reference = FirstWordReference(line, x);
  const GridWord* previous = nullptr;
  for (const GridWord& word : line.words) {
    if (SpacesBefore(context, word, previous, reference) > 0) text += ' ';
    text += WideToUtf8(word.text);
    reference = RightOf(word.rect);
    previous = &word;
  }
  return text;
}

}  // namespace

RichRunStyle GridRunStyle(const GridWord& word) {
  return RunStyleOf(word.format, word.red, word.green, word.blue);
}

float GridSpaceWidth(const RunMeasureContext& context, const GridWord& word) {
  const CharFormat& format = word.format;
  const float measured = MeasureRunText(context, u" ", format.fontFamily, format.size,
                                        format.bold != 0, format.italic != 0)
                             .width;
  if (std::isfinite(measured) && std::fabs(measured) >= kMinMeasuredWidth) {
    return kSpaceShare * measured;
  }
  return kFallbackSpaceShare * format.size;
}

int SpacesForGap(float gap, float spaceWidth) {
  if (!(gap > 0) || !(spaceWidth > 0)) return 0;
  return static_cast<int>(std::min(std::trunc(gap / spaceWidth), kMaxGapSpaces));
}

std::string BuildGridCellRuns(const RunMeasureContext& context, RunFormatting formatting,
                              const GridPiece& piece, float x, float y) {
  if (!piece.floating) {
    // The lines of a cell that wraps on the page read on with a blank between them.
    std::string runs;
    for (std::size_t k = 0; k < piece.lines.size(); ++k) {
      const GridLine& line = piece.lines[k];
      AppendLineRuns(runs, context, formatting, line, line.rect.x, k > 0 ? " " : "");
    }
    return runs;
  }
  std::string runs;
  float prevBottom = y;
  for (std::size_t k = 0; k < piece.lines.size(); ++k) {
    const GridLine& line = piece.lines[k];
    int feeds = LineFeedsBefore(line.rect.y, prevBottom);
    if (feeds > 0) {
      if (k > 0) ++feeds;
      RichRunStyle style;
      if (!line.words.empty()) style.fontName = line.words.front().format.fontFamily;
      AppendRichRunStart(runs, style, RunFormatting::kPlain);
      runs.append(static_cast<std::size_t>(feeds), '\n');
      AppendRichRunEnd(runs, context, RunLineEnd::kNone);
    }
    AppendLineRuns(runs, context, formatting, line, x);
    prevBottom = BottomOf(line.rect);
  }
  return runs;
}

std::string GridCsvText(const RunMeasureContext& context, const GridPiece& piece) {
  if (!piece.floating) {
    std::string text;
    for (std::size_t k = 0; k < piece.lines.size(); ++k) {
      if (k > 0) text += ' ';
      text += LineText(context, piece.lines[k], piece.lines[k].rect.x);
    }
    return text;
  }
  std::string text;
  float prevBottom = piece.rect.y;
  for (const GridLine& line : piece.lines) {
    if (LineFeedsBefore(line.rect.y, prevBottom) > 0) text += '\n';
    text += LineText(context, line, piece.rect.x);
    prevBottom = BottomOf(line.rect);
  }
  return text;
}

std::string GridCsvRow(const RunMeasureContext& context, const GridTable& table,
                       const std::vector<int>& row) {
  std::string text;
  for (int cell : row) {
    text += cell > 0 ? CsvField(GridCsvText(context, table.shown[cell - 1]), {}) : std::string(",");
  }
  return text;
}

std::string GridCsvFile(const RunMeasureContext& context, const GridTable& table) {
  if (table.shown.empty()) return kEmptyGridCsv;
  std::string text;
  for (const std::vector<int>& row : table.grid) {
    text += GridCsvRow(context, table, row);
    text += '\n';
  }
  return text;
}
