// Paragraphs and runs of pages converted from text. The lines of a paragraph flow into one RTF
// paragraph, except in table cells, where each line ends its own; tables held by a paragraph
// are written in its place, as nested tables when the paragraph stands in a cell.
#include <algorithm>
#include <string_view>

#include "model/line_baseline.h"
#include "model/run_joining.h"
#include "writers/rtf/rtf_escape.h"
#include "writers/rtf/rtf_paragraphs.h"
#include "writers/rtf/rtf_writer.h"

namespace {

// A line break, then the paragraph's mark in a group of its own at the least size (1 pt), so
// that the empty line the break leaves is no taller; the group keeps the size from what follows.
constexpr std::string_view kTailBreakAndMark = "\\line{\\fs2\\par}";

int WordCount(const nsPDFData::CTextLine& line) {
  int count = 0;
  for (const nsPDFData::CTextBase* item : line.words) {
    if (nsPDFData::AsWord(item) != nullptr) ++count;
  }
  return count;
}

}  // namespace

std::string CRtfWriter::WriteContainer(const nsPDFData::CTextLine& container, TableLevel level,
                                       TextHolder holder, ParagraphOpening firstOpening) {
  std::string text;
  AppendContainer(text, container, level, holder, firstOpening);
  return text;
}

void CRtfWriter::AppendContainer(std::string& out, const nsPDFData::CTextLine& container,
                                 TableLevel level, TextHolder holder,
                                 ParagraphOpening firstOpening) {
  for (auto it = container.children.begin(); it != container.children.end(); ++it) {
    const bool isLast = std::next(it) == container.children.end();
    const ParagraphOpening opening =
        it == container.children.begin() ? firstOpening : ParagraphOpening::kFresh;
    if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(*it)) {
      AppendParagraph(out, *table, level, holder, isLast);
      continue;
    }
    const nsPDFData::CTextLine* child = nsPDFData::AsLine(*it);
    if (child == nullptr) continue;
    if (child->isSpacer && child->children.empty() && child->words.empty()) {
      AppendSpacerParagraph(out, *child, level.depth);
    } else {
      AppendParagraph(out, *child, level, holder, isLast, opening);
    }
  }
}

void CRtfWriter::AppendParagraph(std::string& out, const nsPDFData::CTextLine& paragraph,
                                 TableLevel level, TextHolder holder, bool isLastInContainer,
                                 ParagraphOpening opening) {
  const bool inTable = level.depth > 0;
  const auto appendTable = [&](const nsPDFData::CLogicTable& table) {
    // A table inside a cell is written as a nested table, its cells one level deeper, its
    // edges counted from the cell's left side.
    if (inTable) {
      AppendTableRows(out, table, holder, level.leftOffset, RtfPageSource::kText, nullptr,
                      level.depth + 1);
      return;
    }
    AppendTableRows(out, table, holder,
                    holder == TextHolder::kTextBox ? table.rect.x : level.leftOffset,
                    RtfPageSource::kText, nullptr, 1);
    out += "\\pard";
  };
  if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(&paragraph)) {
    appendTable(*table);
    return;
  }
  if (paragraph.children.empty() && paragraph.words.empty()) return;
  AppendParagraphHeader(out, paragraph, level.depth, opening);
  if (paragraph.children.empty()) {
    // A bare line (a drop cap, a line of vertical text) is its own only line.
    AppendLine(out, paragraph);
    if (!(inTable && isLastInContainer)) out += "\\par";
    return;
  }
  const bool justified = paragraph.alignment == nsPDFData::kAlignJustify && !inTable;
  for (auto it = paragraph.children.begin(); it != paragraph.children.end(); ++it) {
    const bool isLastLine = std::next(it) == paragraph.children.end();
    if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(*it)) {
      appendTable(*table);
      continue;
    }
    const nsPDFData::CTextLine* line = nsPDFData::AsLine(*it);
    if (line == nullptr) continue;
    // The paragraph goes on in the next column from this line. Readers leave the lines after a
    // column break inside a justified paragraph ragged, so such a paragraph is written as two:
    // the first ends its last line with a line break, which keeps that line justified, and the
    // second, without space before it or a first-line indent, opens with the break.
    if (line->opensNextColumn) {
      if (justified) {
        out += "\\line\\par";
        AppendParagraphHeader(out, paragraph, level.depth, ParagraphOpening::kContinuation);
      }
      out += "\\column ";
    }
    const nsPDFData::CTextLine* next = isLastLine ? nullptr : nsPDFData::AsLine(*std::next(it));
    // A justified last line that ends with a break is widened by the reader like the lines
    // before it. The empty line the break leaves takes the mark's least size, and the style's.
    const bool tailBreak = justified && isLastLine && line->endsWithBreak != 0;
    const bool beforeBreak = tailBreak || (justified && next != nullptr && next->opensNextColumn);
    AppendLine(out, *line, !beforeBreak, beforeBreak ? nullptr : next);
    if (tailBreak) {
      out += kTailBreakAndMark;
    } else if (inTable ? !isLastInContainer : isLastLine) {
      out += "\\par";
    }
  }
}

void CRtfWriter::AppendLine(std::string& out, const nsPDFData::CTextLine& line, bool trailingBlank,
                            const nsPDFData::CTextLine* nextLine) {
  RtfRunState& state = RunState();
  const int count = WordCount(line);
  const nsPDFData::LineBaseline baseline(line);
  // An address broken after one of its hyphens goes on at the next line's start, nothing between.
  const bool blankAtEnd = trailingBlank && !nsPDFData::EndsInBrokenAddress(line, nextLine);
  // Each word's escaped text, in one buffer reused along the line.
  std::string escaped;
  for (const nsPDFData::CTextBase* item : line.words) {
    const nsPDFData::CTextWord* word = nsPDFData::AsWord(item);
    if (word == nullptr) continue;
    RtfRunSpacing spacing;
    spacing.charSpacing = word->charSpacing;
    spacing.scale = word->scalePercent;
    if (word->spacesAfter < 0) spacing.tabPosition = word->tabPosition;
    spacing.spacesAfter = word->spacesAfter > 0 ? word->spacesAfter : 0;
    if (!blankAtEnd && item == line.words.back()) spacing.spacesAfter = 0;
    spacing.spaceSpacing = word->spaceSpacing();
    spacing.spaceScale = word->scalePercentAlt;
    escaped.clear();
    RtfRunFormat format = RunFormat(*word);
    format.shift = baseline.ShiftOf(*word);
    if (format.shift != nsPDFData::RunShift::kOnLine) format.size = baseline.TextSize();
    if (!format.link && item == line.words.back() && nsPDFData::EndsInBrokenWord(line, nextLine)) {
      // The word goes on at the next line's start: its hyphen shows only where a line ends.
      AppendEscapedRtfText(escaped, word->text.substr(0, word->text.size() - 1));
      escaped += "\\-";
      spacing.spacesAfter = 0;
    } else {
      AppendEscapedRtfText(escaped, word->text);
    }
    AppendRun(out, state, format, escaped, count, spacing);
  }
  state.EndLine();
}

namespace {

// The first character of the East Asian blocks: CJK radicals, kana, ideographs, Hangul
// syllables, full-width forms and what follows them.
constexpr WChar kFirstEastAsian = 0x2E80;
// The Hangul jamo, below the other East Asian blocks.
constexpr WChar kFirstHangulJamo = 0x1100;
constexpr WChar kLastHangulJamo = 0x11FF;

bool HoldsEastAsianText(const WString& text) {
  return std::any_of(text.begin(), text.end(), [](WChar c) {
    return c >= kFirstEastAsian || (c >= kFirstHangulJamo && c <= kLastHangulJamo);
  });
}

}  // namespace

RtfRunFormat CRtfWriter::RunFormat(const nsPDFData::CTextWord& word) {
  RtfRunFormat format;
  format.font = document_->FindOrAddFont(
      word.format.fontName,
      word.format.faceOrigin == FaceOrigin::kDocument ? &word.format.faceClass : nullptr);
  format.size = word.format.size;
  format.color = document_->FindOrAddColor(CRtfDocument::ColorRange::kFractions, word.red,
                                           word.green, word.blue) +
                 1;
  format.bold = word.format.bold != 0;
  format.italic = word.format.italic != 0;
  format.link = word.linkKind == kLinkWeb || word.linkKind == kLinkMail;
  format.linkKind = word.linkKind;
  if (format.link) format.linkTarget = EscapeRtfLinkTarget(word.linkText);
  format.highlight = word.highlighted != 0;
  format.highlightColor =
      document_->FindOrAddColor(CRtfDocument::ColorRange::kChannels, word.highlightRed,
                                word.highlightGreen, word.highlightBlue) +
      1;
  const RgbColor underline = word.format.underlineColor();
  format.underline = word.format.underline != 0;
  format.underlineKind = word.format.underlineKind;
  format.underlineColor =
      document_->FindOrAddColor(CRtfDocument::ColorRange::kChannels, underline.red, underline.green,
                                underline.blue) +
      1;
  format.strike = word.format.strike != 0;
  format.strikeKind = word.format.strikeKind;
  format.rightToLeft = word.rightToLeft != 0;
  format.eastAsian = HoldsEastAsianText(word.text);
  format.kerned = word.kerned != 0;
  return format;
}
