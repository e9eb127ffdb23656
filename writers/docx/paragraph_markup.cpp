// Paragraphs, spacer paragraphs and cell contents of pages converted without OCR.
#include <iterator>

#include "writers/docx/docx_numbers.h"
#include "writers/docx/docx_writer.h"

using docx::Dec;
using docx::Twips;
using docx::UnsignedTwips;

namespace {

const nsPDFData::CLogicTable* OnlyTable(const nsPDFData::CTextLine& paragraph) {
  if (paragraph.children.size() != 1) return nullptr;
  return dynamic_cast<const nsPDFData::CLogicTable*>(*paragraph.children.begin());
}

WString SpacingXml(const nsPDFData::CTextLine& p) {
  switch (p.lineRule) {
    case 1:
      return u"\n\t\t\t<w:spacing w:before=\"" + UnsignedTwips(p.spaceBefore) +
             u"\" w:after=\"0\" w:line=\"" + Twips(12) + u"\" w:lineRule=\"auto\"/>";
    case 2:
      return u"\n\t\t\t<w:spacing w:before=\"" +
             UnsignedTwips(p.spaceBefore) +
             u"\" w:after=\"0\" w:line=\"" + Twips(p.lineSpacing) + u"\" w:lineRule=\"exact\"/>";
    case 3:
      return u"\n\t\t\t<w:spacing w:before=\"" + UnsignedTwips(p.spaceBefore) +
             u"\" w:after=\"0\" w:line=\"" + Twips(p.lineSpacing) + u"\" w:lineRule=\"auto\"/>";
    default:
      return WString();
  }
}

// The first-line indent; a negative one is a hanging indent, which WordprocessingML writes
// as its own unsigned attribute.
WString FirstLineXml(float indent) {
  if (PointsToTwips(indent) < 0) return u"\" w:hanging=\"" + Twips(-indent) + u"\"";
  return u"\" w:firstLine=\"" + Twips(indent) + u"\"";
}

// Properties, then the runs of every child taken as a text line.
WString TextParagraphXml(const nsPDFData::CTextLine& paragraph, DocxRelationshipList& relationships,
                         bool columnBreak) {
  const WString breakText = columnBreak ? WString(u"\n\t\t<w:br w:type=\"column\"/>") : WString();
  const WString spacing = SpacingXml(paragraph);
  std::vector<int> tabStops;
  bool eastAsian = false;
  WString runs;
  if (paragraph.children.empty()) {
    // A bare line (a drop cap, a line of vertical text) is its own only line.
    runs = CDocxWriter::BuildLineRunsXml(paragraph, relationships, tabStops, eastAsian);
  }
  for (const nsPDFData::CTextBase* child : paragraph.children) {
    if (const nsPDFData::CTextLine* line = nsPDFData::AsLine(child)) {
      runs += CDocxWriter::BuildLineRunsXml(*line, relationships, tabStops, eastAsian);
    }
  }
  WString tabs;
  if (!tabStops.empty()) {
    tabs = u"\n\t\t\t<w:tabs>";
    for (int stop : tabStops) tabs += u"\n\t\t\t\t<w:tab w:val=\"left\" w:pos=\"" + Dec(stop) + u"\"/>";
    tabs += u"\n\t\t\t</w:tabs>";
  }
  const WString eastAsianText =
      eastAsian ? WString(u"\n\t\t\t<w:autoSpaceDE w:val=\"0\" />\n\t\t\t<w:autoSpaceDN w:val=\"0\"/>")
                : WString();
  return u"\n\t<w:p>" + WString(u"\n\t\t<w:pPr>") + eastAsianText + tabs + spacing +
         u"\n\t\t\t<w:ind w:left=\"" + Twips(paragraph.leftIndent) + u"\" w:right=\"" +
         Twips(paragraph.rightIndent) + FirstLineXml(paragraph.firstLineIndent) +
         u"/> \n\t\t</w:pPr>" + breakText + runs + u"\n\t</w:p>";
}

}  // namespace

static bool IsEmptyContainer(const nsPDFData::CTextLine& paragraph) {
  return paragraph.children.empty() && paragraph.words.empty();
}

WString CDocxWriter::BuildParagraphXml(const nsPDFData::CTextLine& paragraph,
                                       DocxRelationshipList& relationships, bool columnBreak,
                                       bool inTextBox) {
  if (const auto* table = dynamic_cast<const nsPDFData::CLogicTable*>(&paragraph)) {
    return BuildLogicTableXml(*table, inTextBox, relationships);
  }
  if (IsEmptyContainer(paragraph)) return WString();
  if (const nsPDFData::CLogicTable* table = OnlyTable(paragraph)) {
    return BuildLogicTableXml(*table, inTextBox, relationships);
  }
  return TextParagraphXml(paragraph, relationships, columnBreak);
}

WString CDocxWriter::BuildVerticalBoxParagraphXml(const nsPDFData::CTextLine& paragraph,
                                                  DocxRelationshipList& relationships) {
  if (IsEmptyContainer(paragraph)) return WString();
  return TextParagraphXml(paragraph, relationships, false);
}

WString CDocxWriter::BuildLineRunsXml(const nsPDFData::CTextLine& line,
                                      DocxRelationshipList& relationships,
                                      std::vector<int>& tabStops, bool& eastAsian) {
  WString runs;
  for (auto it = line.words.begin(); it != line.words.end(); ++it) {
    const nsPDFData::CTextWord* word = nsPDFData::AsWord(*it);
    if (word == nullptr) continue;
    const nsPDFData::CTextWord* next = nullptr;
    for (auto after = std::next(it); after != line.words.end() && next == nullptr; ++after) {
      next = nsPDFData::AsWord(*after);
    }
    runs += BuildRunXml(*word, relationships);
    if (!eastAsian) {
      for (char16_t c : word->text) {
        if (c >= 0x2E80) {
          eastAsian = true;
          break;
        }
      }
    }
    if (word->spacesAfter >= 1) {
      runs += BuildGapRunXml(*word, next);
    } else if (word->spacesAfter < 0) {
      tabStops.push_back(PointsToTwips(word->tabPosition));
      runs += BuildTabRunXml();
    }
  }
  return runs;
}

WString CDocxWriter::BuildSpacerParagraphXml(float height, float leftIndent, bool columnBreak) {
  WString xml = u"\n\t<w:p>";
  xml += u"\n\t\t<w:pPr>";
  xml += u"\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" + Twips(height) +
         u"\" w:lineRule=\"exact\"/>";
  xml += u"\n\t\t\t<w:ind w:left=\"" + Twips(leftIndent) + u"\" w:right=\"0\"/>";
  xml += u"\n\t\t</w:pPr>";
  if (columnBreak) xml += u"\n\t\t<w:br w:type=\"column\"/>";
  xml += u"\n\t</w:p>";
  return xml;
}

WString CDocxWriter::BuildCellContentXml(const CLogicCell& cell,
                                         DocxRelationshipList& relationships) {
  const nsPDFData::CTextLine* content = nsPDFData::AsLine(cell.content.get());
  if (content == nullptr) return u"<w:p><w:pPr/></w:p>";
  return BuildColumnXml(*content, false, true, false, relationships);
}
