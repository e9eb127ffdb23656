// Paragraph headers, spacer paragraphs, paper size and page section heads.
#include "writers/rtf/rtf_paragraphs.h"

#include <algorithm>
#include <vector>

#include "model/text_word.h"
#include "writers/rtf/rtf_numbers.h"

namespace {

std::string Twips(float points) { return RtfInt(RtfTwips(points, RtfTwipsRule::kNudged)); }

// Line spacings are never negative, so "sl-" is never followed by a second minus sign.
std::string SpacingTwips(float points) {
  const int twips = RtfTwips(points, RtfTwipsRule::kNudged);
  return RtfInt(twips > 0 ? twips : 0);
}

// The alignment control word; a left-aligned paragraph, the default after \pard, writes none.
std::string AlignmentWord(nsPDFData::ParagraphAlignment alignment) {
  switch (alignment) {
    case nsPDFData::kAlignCenter: return "\\qc";
    case nsPDFData::kAlignRight: return "\\qr";
    case nsPDFData::kAlignJustify: return "\\qj";
    case nsPDFData::kAlignLeft: break;
  }
  return std::string();
}

std::string PaperSize(float width, float height, RtfTwipsRule rule) {
  return "\\paperw" + RtfInt(RtfTwips(width, rule)) + "\\paperh" + RtfInt(RtfTwips(height, rule));
}

// The paragraph's tab stops, one for each word a tab follows (a bare line's own words, else its
// lines'), in order and each once. They belong with the paragraph's other properties before its
// text: readers may ignore a stop given after text has begun and fall back to default stops.
std::string TabStops(const nsPDFData::CTextLine& p) {
  std::vector<int> stops;
  const auto collect = [&stops](const nsPDFData::CTextLine& line) {
    for (const nsPDFData::CTextBase* item : line.words) {
      const nsPDFData::CTextWord* word = nsPDFData::AsWord(item);
      if (word != nullptr && word->spacesAfter < 0 && word->tabPosition > 0)
        stops.push_back(RtfTwips(word->tabPosition, RtfTwipsRule::kNudged));
    }
  };
  if (p.children.empty()) collect(p);
  for (const nsPDFData::CTextBase* child : p.children) {
    if (const nsPDFData::CTextLine* line = nsPDFData::AsLine(child)) collect(*line);
  }
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  std::string text;
  for (int stop : stops) text += "\\tx" + RtfInt(stop);
  return text;
}

}  // namespace

std::string BuildParagraphHeader(const nsPDFData::CTextLine& p, int tableDepth,
                                 ParagraphOpening opening) {
  std::string text = "\\pard";
  if (tableDepth > 0) text += "\\intbl";
  if (tableDepth > 1) text += "\\itap" + RtfInt(tableDepth);
  text += AlignmentWord(p.alignment);
  if (p.leftIndent != 0) text += "\\li" + Twips(p.leftIndent);
  if (p.rightIndent != 0) text += "\\ri" + Twips(p.rightIndent);
  if (p.spaceAfter != 0) text += "\\sa" + Twips(p.spaceAfter);
  if (p.spaceBefore != 0 && opening == ParagraphOpening::kFresh)
    text += "\\sb" + Twips(p.spaceBefore);
  if (p.firstLineIndent != 0 && opening != ParagraphOpening::kContinuation)
    text += "\\fi" + Twips(p.firstLineIndent);
  switch (p.lineRule) {
    case nsPDFData::kLineRuleSingle: break;
    case nsPDFData::kLineRuleExact:
      text += "\\sl-" + SpacingTwips(p.lineSpacing) + "\\slmult0";
      break;
    case nsPDFData::kLineRuleMultiple:
      text += "\\sl" + SpacingTwips(p.lineSpacing) + "\\slmult1";
      break;
    default: text += "\\sl-" + SpacingTwips(p.lineSpacing) + "\\slmult1"; break;
  }
  return text + TabStops(p);
}

std::string BuildSpacerParagraph(const nsPDFData::CTextLine& spacer, int tableDepth) {
  return BuildParagraphHeader(spacer, tableDepth) + "\\par";
}

std::string BuildPaperString(float width, float height, RtfTwipsRule rule) {
  return "\\margl0\\margr0\\margt0\\margb0" + PaperSize(width, height, rule);
}

std::string BuildPageSectionHeader(int pageNumber, float width, float height, RtfTwipsRule rule) {
  if (pageNumber < 2) return "\\sectd\\sbknone";
  return "\\sect\\sectd\\sbkpage" + PaperSize(width, height, rule);
}
