// The rich text of one text line: a run per word with the spaces of the gap before it (none
// between touching pieces of one word), the cell font taken from the line's first word, the row
// height raised to the tallest word, a one-word line recorded as a number when it is one, and
// the line's first link kept for its cell (with kept formatting only).
#include <algorithm>

#include "model/run_joining.h"
#include "writers/xlsx/xlsx_table_writer.h"

namespace {

std::vector<const nsPDFData::CTextWord*> WordsOf(const nsPDFData::CTextLine& line) {
  std::vector<const nsPDFData::CTextWord*> words;
  for (const nsPDFData::CTextBase* object : line.words) {
    if (const auto* word = nsPDFData::AsWord(object)) words.push_back(word);
  }
  return words;
}

bool HasHyperlinkAt(const std::vector<SheetHyperlink>& links, const std::string& ref) {
  return std::any_of(links.begin(), links.end(),
                     [&](const SheetHyperlink& link) { return link.cellRef == ref; });
}

}  // namespace

std::string CXlsxTableWriter::BuildLineRuns(const nsPDFData::CTextLine& line,
                                            const LineRunsPlace& place, int& fontIndex,
                                            float startX) {
  const bool cellMode = place.inCell;
  const bool notFirst = place.afterFirstLine;
  const std::vector<const nsPDFData::CTextWord*> words = WordsOf(line);
  if (words.empty()) return {};
  const nsPDFData::CTextWord& firstWord = *words.front();
  const bool keep = options_.keepFormatting;
  std::string out;
  float prevEnd = startX;
  const nsPDFData::CTextWord* previous = nullptr;
  const bool readingOrder = nsPDFData::ReadsInLogicalOrder(line);
  bool linked = false;
  for (const nsPDFData::CTextWord* word : words) {
    const bool isFirst = word == words.front();
    const bool isLast = word == words.back();
    float gap = 0;
    const bool prependSpace = isFirst && cellMode && notFirst && !runContext_.breakBetweenLines;
    if (words.size() == 1 && (!cellMode || place.onlyLine)) {
      CellNumber number;
      if (ReadCellNumber(word->text, number)) {
        numberItems_.push_back(sharedStringCount_);
        numberTexts_.push_back(std::move(number));
      }
    }
    RunGap gapBefore = RunGap::kMeasured;
    if (readingOrder) {
      const bool blank = previous != nullptr && nsPDFData::BlankBetweenRuns(line, *previous, *word);
      gapBefore = blank ? RunGap::kOneBlank : RunGap::kNone;
    }
    const WordRunPlace wordPlace{
        .first = isFirst,
        .prependSpace = prependSpace,
        .end = place.lineBreak && isLast ? RunLineEnd::kBreak : RunLineEnd::kNone,
        .gap = gapBefore};
    out += BuildWordRun(runContext_, keep ? RunFormatting::kKept : RunFormatting::kPlain, *word,
                        firstWord, previous, prevEnd, gap, wordPlace);
    const float size =
        keep ? static_cast<float>(static_cast<int>(word->format.size)) : kPlainRunSize;
    if (isFirst && (!cellMode || !notFirst)) {
      fontIndex = styles_.AddFont(word->format.fontFamily, static_cast<int>(size));
    }
    const TextExtent extent = MeasureRunText(runContext_, word->text, word->format.fontFamily,
                                             keep ? word->format.size : kPlainRunSize,
                                             word->format.bold != 0, word->format.italic != 0);
    rowHeight_ = std::max(rowHeight_, std::max(extent.height, line.rect.height));
    // The next gap starts where this word ends on the page: its measured width at the cell's
    // size would count the difference of sizes as blank space.
    prevEnd = word->rect.x + word->rect.width;
    previous = word;
    if (!word->linkText.empty() && !linked && keep) {
      if (!HasHyperlinkAt(hyperlinks_, currentCellRef_)) {
        hyperlinks_.push_back({currentCellRef_, word->linkText});
      }
      linked = true;
    }
    if (cellMode) cellTextWidth_ += extent.width + gap;
  }
  return out;
}
