// Paragraphs, spacer paragraphs and cell contents of pages converted without OCR. A paragraph
// carries the spacing, indents and tab stops the flow measured, so that Word sets its lines
// where the PDF had them; each line's words become runs, with runs of blanks or tabs between.
#include <iterator>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "foundation/xml_append.h"
#include "model/line_baseline.h"
#include "model/run_joining.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/property_order.h"

using docx::ColumnBreakXml;
using docx::ParagraphPart;
using docx::Twips;

namespace {

const nsPDFData::CLogicTable* OnlyTable(const nsPDFData::CTextLine& paragraph) {
  if (paragraph.children.size() != 1) return nullptr;
  return AsTable(*paragraph.children.begin());
}

// Single line spacing is written as 12 points under the "auto" rule, where Word reads 240
// twips as one line.
constexpr float kSingleLineSpacing = 12;
// The spacing every paragraph inherits from the document's defaults (Resource styles.xml): no
// space before or after, single lines under the "auto" rule. A paragraph states only what
// differs from them, so that the many paragraphs of table cells carry no spacing at all.
constexpr int kDefaultSpaceBeforeTwips = 0;
constexpr int kDefaultLineTwips = 240;
// Text from this code point on (CJK radicals onwards) is set without Word's automatic spacing
// between Asian and Latin text, which would move it away from the PDF's positions.
constexpr char16_t kFirstEastAsianChar = 0x2E80;
// The size of a paragraph mark under a text style (half points): the documents' default size.
constexpr int kMarkHalfPoints = 2;
// Room for a paragraph's own markup around its runs (its properties and frame), so that the
// paragraph's buffer grows once.
constexpr std::size_t kParagraphFrameBytes = 512;

// Space before and the line rule, each left to the document's defaults where it equals them;
// space after is always the default.
void AppendSpacing(std::string& out, const nsPDFData::CTextLine& p, float spaceBefore) {
  const bool exact = p.lineRule == nsPDFData::kLineRuleExact;
  float line = 0;
  switch (p.lineRule) {
    case nsPDFData::kLineRuleSingle: line = kSingleLineSpacing; break;
    case nsPDFData::kLineRuleExact:
    case nsPDFData::kLineRuleMultiple: line = p.lineSpacing; break;
    default: return;
  }
  // Spacing before is unsigned: a negative length is written as 0.
  const int before = spaceBefore > 0 ? PointsToTwips(spaceBefore) : 0;
  const int lineTwips = PointsToTwips(line);
  const bool defaultBefore = before == kDefaultSpaceBeforeTwips;
  const bool defaultLine = !exact && lineTwips == kDefaultLineTwips;
  if (defaultBefore && defaultLine) return;
  XmlTagAppender spacing = AppendXmlTag(out, "w:spacing");
  if (!defaultBefore) spacing.Attr("w:before", before);
  if (!defaultLine) spacing.Attr("w:line", lineTwips).Attr("w:lineRule", exact ? "exact" : "auto");
  spacing.Empty();
}

// The indents; a negative first-line indent is a hanging indent, which WordprocessingML writes
// as its own unsigned attribute. In a right-to-left paragraph "left" names the side where lines
// start, the right one, and "right" the side where they end; the flow measured the first
// line's indent on the left, where such lines end, so there it is left out. The left indent is
// always written; the right and first-line ones only where they are not 0, the default.
void AppendIndent(std::string& out, const nsPDFData::CTextLine& p, float firstLineIndent) {
  XmlTagAppender indent = AppendXmlTag(out, "w:ind");
  const int start = PointsToTwips(p.rightToLeft ? p.rightIndent : p.leftIndent);
  const int end = PointsToTwips(p.rightToLeft ? p.leftIndent : p.rightIndent);
  indent.Attr("w:left", start);
  if (end != 0) indent.Attr("w:right", end);
  const int firstLine = p.rightToLeft ? 0 : PointsToTwips(firstLineIndent);
  if (firstLine < 0) {
    indent.Attr("w:hanging", PointsToTwips(-firstLineIndent));
  } else if (firstLine > 0) {
    indent.Attr("w:firstLine", firstLine);
  }
  indent.Empty();
}

// The paragraph's alignment as it shows on the page; the side where lines start, the reader's
// default, writes none. In a right-to-left paragraph "left" and "right" name the sides where
// lines start and end, as the indents do: lines flush with the left edge are "right" there, and
// lines flush with the right edge need nothing. "both" still means justified.
void AppendJustification(std::string& out, const nsPDFData::CTextLine& p) {
  const char* value = nullptr;
  switch (p.alignment) {
    case nsPDFData::kAlignCenter: value = "center"; break;
    case nsPDFData::kAlignRight:
      if (p.rightToLeft) return;
      value = "right";
      break;
    case nsPDFData::kAlignJustify: value = "both"; break;
    case nsPDFData::kAlignLeft:
      if (!p.rightToLeft) return;
      value = "right";
      break;
  }
  AppendXmlTag(out, "w:jc").Attr("w:val", value).Empty();
}

void AppendTabStops(std::string& out, const std::vector<int>& tabStops) {
  if (tabStops.empty()) return;
  out += "<w:tabs>";
  for (int stop : tabStops) {
    AppendXmlTag(out, "w:tab").Attr("w:val", "left").Attr("w:pos", stop).Empty();
  }
  out += "</w:tabs>";
}

// What a text paragraph's w:pPr holds besides its spacing, indents and alignment.
struct ParagraphLook {
  const std::string* styleId = nullptr;  // the paragraph style; null: none
  bool tinyMark = false;                 // the mark keeps the document's tiny size (w:rPr)
  bool eastAsian = false;                // Word's automatic Asian spacing turned off
  const std::vector<int>* tabStops = nullptr;
};

// The word the paragraph's runs end with: that of its last line that has one, or of the bare
// line's own words; null when there is none.
const nsPDFData::CTextWord* LastWordOf(const nsPDFData::CTextLine& paragraph) {
  const auto lastOf = [](const nsPDFData::NodeList& words) -> const nsPDFData::CTextWord* {
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
      if (const nsPDFData::CTextWord* word = nsPDFData::AsWord(*it)) return word;
    }
    return nullptr;
  };
  if (paragraph.children.empty()) return lastOf(paragraph.words);
  for (auto it = paragraph.children.rbegin(); it != paragraph.children.rend(); ++it) {
    const nsPDFData::CTextLine* line = nsPDFData::AsLine(*it);
    if (line == nullptr) continue;
    if (const nsPDFData::CTextWord* word = lastOf(line->words)) return word;
  }
  return nullptr;
}

// Whether the mark of a paragraph in `style` needs the document's tiny size, so that it adds no
// height to the last line. Not when the paragraph ends with a word in the style's font and size
// and the regular face: the mark stands on that word's line, and in the same face and size it
// is no taller than the word, so the style's look is as good as the tiny one there.
bool MarkNeedsTinySize(const nsPDFData::CTextLine& paragraph, const TextLook& style) {
  const nsPDFData::CTextWord* last = LastWordOf(paragraph);
  if (last == nullptr || last->format.bold != 0 || last->format.italic != 0) return true;
  // The size first: it is cheap to compare, and the font needs escaping as the style holds it.
  if (RunHalfPoints(last->format.size) != style.halfPoints) return true;
  return !EscapesToXmlAttribute(last->format.fontFamily, style.font);
}

}  // namespace

// The paragraph mark keeps the tiny size of the document's defaults under a text style, so that
// the mark adds no height to the last line, as before styles were named.
std::string MarkPropertiesXml() {
  return Utf8XmlElement("w:rPr").Wrap(
      Utf8XmlElement("w:sz").Attr("w:val", kMarkHalfPoints).Empty() +
      Utf8XmlElement("w:szCs").Attr("w:val", kMarkHalfPoints).Empty());
}

namespace {

// The w:pPr children of one part of a text paragraph, written kind by kind in the order of
// their kinds.
void AppendTextParagraphProperties(std::string& out, const nsPDFData::CTextLine& paragraph,
                                   const ParagraphLook& look, float spaceBefore,
                                   float firstLineIndent) {
  static const std::string kMarkProperties = MarkPropertiesXml();
  for (int kind = 0; kind <= static_cast<int>(ParagraphPart::kMarkProperties); ++kind) {
    switch (static_cast<ParagraphPart>(kind)) {
      case ParagraphPart::kStyle:
        if (look.styleId == nullptr) break;
        AppendXmlTag(out, "w:pStyle").Attr("w:val", *look.styleId).Empty();
        break;
      case ParagraphPart::kTabs: AppendTabStops(out, *look.tabStops); break;
      // Word's automatic spacing between Asian text and Latin letters and digits, turned off.
      case ParagraphPart::kAutoSpaceDE:
        if (!look.eastAsian) break;
        AppendXmlTag(out, "w:autoSpaceDE").Attr("w:val", "0").Empty();
        break;
      case ParagraphPart::kAutoSpaceDN:
        if (!look.eastAsian) break;
        AppendXmlTag(out, "w:autoSpaceDN").Attr("w:val", "0").Empty();
        break;
      case ParagraphPart::kBidi:
        if (!paragraph.rightToLeft) break;
        out += "<w:bidi/>";
        break;
      case ParagraphPart::kSpacing: AppendSpacing(out, paragraph, spaceBefore); break;
      case ParagraphPart::kIndent: AppendIndent(out, paragraph, firstLineIndent); break;
      case ParagraphPart::kJustification: AppendJustification(out, paragraph); break;
      case ParagraphPart::kMarkProperties:
        if (look.styleId != nullptr && look.tinyMark) out += kMarkProperties;
        break;
    }
  }
}

}  // namespace

// Properties, then the runs of every child taken as a text line. A paragraph that goes on across
// a column break is written as two paragraphs of the same look: readers leave the lines after a
// column break inside a paragraph ragged. The first part ends its last line with a line break,
// so that it is justified as it is in the PDF; the second starts with the column break, with no
// space before it and no first-line indent.
void DocxPageMarkup::AppendTextParagraph(std::string& out, const nsPDFData::CTextLine& paragraph,
                                         ColumnStart start, SpaceBefore spaceBefore) {
  const bool columnBreak = start == ColumnStart::kNextColumn;
  const bool justified = paragraph.alignment == nsPDFData::kAlignJustify;
  // A justified paragraph whose last line ends with a break leaves an empty line after it, whose
  // height some readers take from the paragraph's style rather than from its mark: it is written
  // without a style, so that the line keeps the document's tiny default size.
  const bool tailBreak = justified && nsPDFData::LastLineEndsWithBreak(paragraph);
  ParagraphLook paragraphLook;
  TextLook look;
  const TextLook* inherited = nullptr;
  if (job_.textStyles != nullptr && !tailBreak && DominantLook(paragraph, look)) {
    inherited = &look;
    paragraphLook.styleId = &job_.textStyles->StyleOf(look);
    paragraphLook.tinyMark = MarkNeedsTinySize(paragraph, look);
  }
  // The parts in use are the first `partCount` of the kept buffers.
  std::vector<int>& tabStops = paragraphTabStops_;
  tabStops.clear();
  std::vector<DocxRunList>& parts = paragraphParts_;
  std::size_t partCount = 0;
  const auto nextPart = [&parts, &partCount]() -> DocxRunList& {
    if (partCount == parts.size()) parts.emplace_back();
    DocxRunList& part = parts[partCount++];
    part.Clear();
    return part;
  };
  DocxRunList* current = &nextPart();
  if (columnBreak) current->AddRun(ColumnBreakXml());
  if (paragraph.children.empty()) {
    // A bare line (a drop cap, a line of vertical text) is its own only line.
    BuildLineRuns(paragraph, tabStops, paragraphLook.eastAsian, *current, inherited);
  }
  for (auto it = paragraph.children.begin(); it != paragraph.children.end(); ++it) {
    const nsPDFData::CTextLine* line = nsPDFData::AsLine(*it);
    if (line == nullptr) continue;
    if (line->opensNextColumn) {
      if (justified) current->AddRun(docx::LineBreakXml());
      current = &nextPart();
      current->AddRun(ColumnBreakXml());
    }
    const auto next = std::next(it);
    const nsPDFData::CTextLine* nextLine =
        next != paragraph.children.end() ? nsPDFData::AsLine(*next) : nullptr;
    // A line that a line break ends keeps no blank before it: readers would justify the line
    // up to the blank and leave the text short of the edge.
    const bool beforeTailBreak = tailBreak && next == paragraph.children.end();
    const bool beforeBreak =
        beforeTailBreak || (justified && nextLine != nullptr && nextLine->opensNextColumn);
    BuildLineRuns(*line, tabStops, paragraphLook.eastAsian, *current, inherited, !beforeBreak,
                  beforeBreak ? nullptr : nextLine);
    if (beforeTailBreak) current->AddRun(docx::LineBreakXml());
  }
  paragraphLook.tabStops = &tabStops;
  for (std::size_t i = 0; i < partCount; ++i) {
    const bool first = i == 0;
    // Only the last part ends with the paragraph's last word; the marks of the parts before it
    // stay tiny.
    ParagraphLook partLook = paragraphLook;
    if (i + 1 < partCount) partLook.tinyMark = true;
    const std::string_view runs = parts[i].Finish();
    out.reserve(out.size() + runs.size() + kParagraphFrameBytes);
    docx::AppendParagraphOpen(out);
    // A paragraph that opens with a column break keeps no space before it either: some readers
    // take the break as the paragraph's own and set the whole paragraph, space and all, at the
    // top of the next column, below where that column's text starts.
    AppendTextParagraphProperties(
        out, paragraph, partLook,
        first && !columnBreak && spaceBefore == SpaceBefore::kOwn ? paragraph.spaceBefore : 0,
        first ? paragraph.firstLineIndent : 0);
    docx::AppendParagraphPropertiesEnd(out);
    out += runs;
    docx::AppendParagraphClose(out);
  }
}

static bool IsEmptyContainer(const nsPDFData::CTextLine& paragraph) {
  return paragraph.children.empty() && paragraph.words.empty();
}

void DocxPageMarkup::AppendParagraphXml(std::string& out, const nsPDFData::CTextLine& paragraph,
                                        ColumnStart start, TextHolder holder) {
  if (const auto* table = AsTable(&paragraph)) {
    AppendLogicTableXml(out, *table, holder);
    return;
  }
  if (IsEmptyContainer(paragraph)) return;
  if (const nsPDFData::CLogicTable* table = OnlyTable(paragraph)) {
    AppendLogicTableXml(out, *table, holder);
    return;
  }
  AppendTextParagraph(out, paragraph, start);
}

std::string DocxPageMarkup::BuildParagraphXml(const nsPDFData::CTextLine& paragraph,
                                              ColumnStart start, TextHolder holder) {
  std::string xml;
  AppendParagraphXml(xml, paragraph, start, holder);
  return xml;
}

std::string DocxPageMarkup::BuildVerticalBoxParagraphXml(const nsPDFData::CTextLine& paragraph) {
  std::string xml;
  if (!IsEmptyContainer(paragraph)) AppendTextParagraph(xml, paragraph, ColumnStart::kSameColumn);
  return xml;
}

void DocxPageMarkup::BuildLineRuns(const nsPDFData::CTextLine& line, std::vector<int>& tabStops,
                                   bool& eastAsian, DocxRunList& runs, const TextLook* inherited,
                                   bool trailingBlank, const nsPDFData::CTextLine* nextLine) {
  const nsPDFData::LineBaseline baseline(line);
  // An address broken after one of its hyphens goes on at the next line's start, nothing between.
  const bool blankAtEnd = trailingBlank && !nsPDFData::EndsInBrokenAddress(line, nextLine);
  for (auto it = line.words.begin(); it != line.words.end(); ++it) {
    const nsPDFData::CTextWord* word = nsPDFData::AsWord(*it);
    if (word == nullptr) continue;
    const nsPDFData::CTextWord* next = nullptr;
    for (auto after = std::next(it); after != line.words.end() && next == nullptr; ++after) {
      next = nsPDFData::AsWord(*after);
    }
    if (word->linkKind == kNoLink && next == nullptr &&
        nsPDFData::EndsInBrokenWord(line, nextLine)) {
      // The word goes on at the next line's start: its hyphen shows only where a line ends.
      AppendWordProperties(runs.NextProperties(), *word, inherited, &baseline);
      runs.AddText(std::u16string_view(word->text).substr(0, word->text.size() - 1));
      runs.AddSoftHyphen();
      continue;
    }
    if (word->linkKind == kNoLink) {
      AppendWordProperties(runs.NextProperties(), *word, inherited, &baseline);
      runs.AddText(word->text);
    } else {
      runs.AddRun(BuildRunXml(*word, inherited, &baseline));
    }
    if (!eastAsian) {
      for (char16_t c : word->text) {
        if (c >= kFirstEastAsianChar) {
          eastAsian = true;
          break;
        }
      }
    }
    if (word->spacesAfter >= 1) {
      if (next == nullptr && !blankAtEnd) continue;
      AppendGapProperties(runs.NextProperties(), *word, next, inherited);
      runs.AddBlanks(word->spacesAfter);
    } else if (word->spacesAfter < 0) {
      tabStops.push_back(PointsToTwips(word->tabPosition));
      runs.AddRun(BuildTabRunXml());
    }
  }
}

void AppendSpacerParagraph(std::string& out, float height, float leftIndent, ColumnStart start) {
  docx::AppendParagraphOpen(out);
  docx::AppendExactSpacing(out, PointsToTwips(height));
  // No indents are the defaults' own.
  const int left = PointsToTwips(leftIndent);
  if (left != 0) {
    AppendXmlTag(out, "w:ind").Attr("w:left", left).Empty();
  }
  docx::AppendParagraphPropertiesEnd(out);
  if (start == ColumnStart::kNextColumn) out += ColumnBreakXml();
  docx::AppendParagraphClose(out);
}

std::string BuildSpacerParagraphXml(float height, float leftIndent, ColumnStart start) {
  std::string xml;
  AppendSpacerParagraph(xml, height, leftIndent, start);
  return xml;
}
