// Paragraph headers, spacer paragraphs, paper size and page section heads.
#include "writers/rtf/rtf_paragraphs.h"

#include <algorithm>
#include <vector>

#include "model/text_word.h"
#include "writers/rtf/rtf_numbers.h"

namespace {

// A length in twips after its control word.
void AppendTwips(std::string& out, const char* word, float points) {
  AppendRtfControl(out, word, RtfTwips(points, RtfTwipsRule::kNudged));
}

// Line spacings are never negative, so "sl-" is never followed by a second minus sign.
void AppendSpacingTwips(std::string& out, float points) {
  const int twips = RtfTwips(points, RtfTwipsRule::kNudged);
  AppendRtfInt(out, twips > 0 ? twips : 0);
}

// The alignment control word; a left-aligned paragraph, the default after \pard, writes none.
const char* AlignmentWord(nsPDFData::ParagraphAlignment alignment) {
  switch (alignment) {
    case nsPDFData::kAlignCenter: return "\\qc";
    case nsPDFData::kAlignRight: return "\\qr";
    case nsPDFData::kAlignJustify: return "\\qj";
    case nsPDFData::kAlignLeft: break;
  }
  return "";
}

std::string PaperSize(float width, float height, RtfTwipsRule rule) {
  return "\\paperw" + RtfInt(RtfTwips(width, rule)) + "\\paperh" + RtfInt(RtfTwips(height, rule));
}

// The paragraph's tab stops, one for each word a tab follows (a bare line's own words, else its
// lines'), in order and each once. They belong with the paragraph's other properties before its
// text: readers may ignore a stop given after text has begun and fall back to default stops.
void AppendTabStops(std::string& out, const nsPDFData::CTextLine& p) {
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
  for (int stop : stops) AppendRtfControl(out, "\\tx", stop);
}

}  // namespace

void AppendParagraphHeader(std::string& out, const nsPDFData::CTextLine& p, int tableDepth,
                           ParagraphOpening opening) {
  out += "\\pard";
  if (tableDepth == 0 && p.alignment == nsPDFData::kAlignJustify &&
      nsPDFData::LastLineEndsWithBreak(p)) {
    AppendRtfControl(out, "\\s", kContinuedParagraphStyle);
  }
  if (tableDepth > 0) out += "\\intbl";
  if (tableDepth > 1) AppendRtfControl(out, "\\itap", tableDepth);
  // A right-to-left paragraph reads from its right edge; there "\\li" names the side where its
  // lines start, the right one, and "\\ri" the side where they end, while the alignment words
  // keep naming the page's sides. The flow measured the first line's indent on the left, where
  // such lines end, so there it is left out.
  const bool rightToLeft = p.rightToLeft != 0;
  if (rightToLeft) out += "\\rtlpar";
  out += AlignmentWord(p.alignment);
  const float start = rightToLeft ? p.rightIndent : p.leftIndent;
  const float end = rightToLeft ? p.leftIndent : p.rightIndent;
  if (start != 0) AppendTwips(out, "\\li", start);
  if (end != 0) AppendTwips(out, "\\ri", end);
  if (p.spaceAfter != 0) AppendTwips(out, "\\sa", p.spaceAfter);
  if (p.spaceBefore != 0 && opening == ParagraphOpening::kFresh)
    AppendTwips(out, "\\sb", p.spaceBefore);
  if (p.firstLineIndent != 0 && !rightToLeft && opening != ParagraphOpening::kContinuation)
    AppendTwips(out, "\\fi", p.firstLineIndent);
  switch (p.lineRule) {
    case nsPDFData::kLineRuleSingle: break;
    case nsPDFData::kLineRuleExact:
      out += "\\sl-";
      AppendSpacingTwips(out, p.lineSpacing);
      out += "\\slmult0";
      break;
    case nsPDFData::kLineRuleMultiple:
      out += "\\sl";
      AppendSpacingTwips(out, p.lineSpacing);
      out += "\\slmult1";
      break;
    default:
      out += "\\sl-";
      AppendSpacingTwips(out, p.lineSpacing);
      out += "\\slmult1";
      break;
  }
  AppendTabStops(out, p);
}

std::string BuildParagraphHeader(const nsPDFData::CTextLine& p, int tableDepth,
                                 ParagraphOpening opening) {
  std::string text;
  AppendParagraphHeader(text, p, tableDepth, opening);
  return text;
}

void AppendSpacerParagraph(std::string& out, const nsPDFData::CTextLine& spacer, int tableDepth) {
  AppendParagraphHeader(out, spacer, tableDepth);
  out += "\\par";
}

std::string BuildSpacerParagraph(const nsPDFData::CTextLine& spacer, int tableDepth) {
  std::string text;
  AppendSpacerParagraph(text, spacer, tableDepth);
  return text;
}

std::string BuildPaperString(float width, float height, RtfTwipsRule rule) {
  return "\\margl0\\margr0\\margt0\\margb0" + PaperSize(width, height, rule);
}

std::string BuildPageSectionHeader(int pageNumber, float width, float height, RtfTwipsRule rule) {
  if (pageNumber < 2) return "\\sectd\\sbknone";
  return "\\sect\\sectd\\sbkpage" + PaperSize(width, height, rule);
}
