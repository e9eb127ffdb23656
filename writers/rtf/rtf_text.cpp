// Paragraphs and runs of pages converted from text. The lines of a paragraph flow into one RTF
// paragraph, except in table cells, where each line ends its own; tables held by a paragraph
// are written in its place, as nested tables when the paragraph stands in a cell.
#include "writers/rtf/rtf_escape.h"
#include "writers/rtf/rtf_paragraphs.h"
#include "writers/rtf/rtf_writer.h"

namespace {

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
  for (auto it = container.children.begin(); it != container.children.end(); ++it) {
    const bool isLast = std::next(it) == container.children.end();
    const ParagraphOpening opening =
        it == container.children.begin() ? firstOpening : ParagraphOpening::kFresh;
    if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(*it)) {
      text += WriteParagraph(*table, level, holder, isLast);
      continue;
    }
    const nsPDFData::CTextLine* child = nsPDFData::AsLine(*it);
    if (child == nullptr) continue;
    if (child->isSpacer && child->children.empty() && child->words.empty()) {
      text += BuildSpacerParagraph(*child, level.depth);
    } else {
      text += WriteParagraph(*child, level, holder, isLast, opening);
    }
  }
  return text;
}

std::string CRtfWriter::WriteParagraph(const nsPDFData::CTextLine& paragraph, TableLevel level,
                                       TextHolder holder, bool isLastInContainer,
                                       ParagraphOpening opening) {
  const bool inTable = level.depth > 0;
  const auto tableText = [&](const nsPDFData::CLogicTable& table) {
    // A table inside a cell is written as a nested table, its cells one level deeper, its
    // edges counted from the cell's left side.
    if (inTable)
      return TableRows(table, holder, level.leftOffset, RtfPageSource::kText, nullptr,
                       level.depth + 1);
    return BuildTableRtf(table, holder,
                         holder == TextHolder::kTextBox ? table.rect.x : level.leftOffset) +
           "\\pard";
  };
  if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(&paragraph))
    return tableText(*table);
  if (paragraph.children.empty() && paragraph.words.empty()) return std::string();
  std::string text = BuildParagraphHeader(paragraph, level.depth, opening);
  if (paragraph.children.empty()) {
    // A bare line (a drop cap, a line of vertical text) is its own only line.
    return text + WriteLine(paragraph) + (inTable && isLastInContainer ? "" : "\\par");
  }
  const bool justified = paragraph.alignment == nsPDFData::kAlignJustify && !inTable;
  for (auto it = paragraph.children.begin(); it != paragraph.children.end(); ++it) {
    const bool isLastLine = std::next(it) == paragraph.children.end();
    if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(*it)) {
      text += tableText(*table);
      continue;
    }
    const nsPDFData::CTextLine* line = nsPDFData::AsLine(*it);
    if (line == nullptr) continue;
    // The paragraph goes on in the next column from this line. Readers leave the lines after a
    // column break inside a justified paragraph ragged, so such a paragraph is written as two:
    // the first ends its last line with a line break, which keeps that line justified, and the
    // second, without space before it or a first-line indent, opens with the break.
    if (line->opensNextColumn) {
      if (justified)
        text += "\\line\\par" +
                BuildParagraphHeader(paragraph, level.depth, ParagraphOpening::kContinuation);
      text += "\\column ";
    }
    const nsPDFData::CTextLine* next = isLastLine ? nullptr : nsPDFData::AsLine(*std::next(it));
    text += WriteLine(*line, !(justified && next != nullptr && next->opensNextColumn));
    if (inTable ? !isLastInContainer : isLastLine) text += "\\par";
  }
  return text;
}

std::string CRtfWriter::WriteLine(const nsPDFData::CTextLine& line, bool trailingBlank) {
  RtfRunState& state = RunState();
  const int count = WordCount(line);
  std::string text;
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
    if (!trailingBlank && item == line.words.back()) spacing.spacesAfter = 0;
    spacing.spaceSpacing = word->spaceSpacing();
    spacing.spaceScale = word->scalePercentAlt;
    escaped.clear();
    AppendEscapedRtfText(escaped, word->text);
    AppendRun(text, state, RunFormat(*word), escaped, count, spacing);
  }
  state.EndLine();
  return text;
}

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
  format.kerned = word.kerned != 0;
  return format;
}
