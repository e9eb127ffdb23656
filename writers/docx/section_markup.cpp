// Sections: every block of a page is a section with the page's size, zero margins and, with
// several columns, its column layout.
#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"

using docx::Dec;
using docx::Twips;
using docx::UnsignedTwips;

namespace {

WString TypeXml(bool afterFirst) {
  return afterFirst ? WString(u"\n\t\t\t\t<w:type w:val=\"continuous\"/>") : WString();
}

WString PageSizeXml(float W, float H) {
  return u"\n\t\t\t\t\t<w:pgSz w:w=\"" + Twips(W) + u"\" w:h=\"" + Twips(H) + u"\"/>";
}

WString MarginsXml(const WString& left) {
  return u"\n\t\t\t\t\t<w:pgMar w:header=\"0\" w:footer=\"0\" w:top=\"0\" w:bottom=\"0\" w:left=\"" +
         left + u"\" w:right=\"0\"/>";
}

// A section break carried by an empty paragraph.
WString WrapInParagraph(const WString& sectPr) {
  return u"\n\t<w:p>" + WString(u"\n\t\t<w:pPr>") + sectPr + u"\n\t\t</w:pPr>" + u"\n\t</w:p>";
}

struct ColumnBox {
  float x, width;
};

std::vector<ColumnBox> Columns(const nsPDFData::CTextLine& block) {
  std::vector<ColumnBox> columns;
  for (const nsPDFData::CTextBase* child : block.children) {
    columns.push_back({child->rect.x, child->rect.width});
  }
  return columns;
}

WString ColumnsXml(const std::vector<ColumnBox>& columns, bool ocr, float W) {
  const std::size_t n = columns.size();
  if (n <= 1) return WString();
  WString texts;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    float space = columns[j + 1].x - (columns[j].x + columns[j].width);
    float width = columns[j].width;
    if (ocr) {
      // Columns run from the page's left edge to its right edge, each up to the next one.
      space = space < 0 ? space : 0;
      width = columns[j + 1].x - space - (j > 0 ? columns[j].x : 0.0f);
    }
    texts += u"\n\t\t\t\t\t<w:col w:w=\"" + UnsignedTwips(width) + u"\" w:space=\"" +
             UnsignedTwips(space) + u"\"/>";
  }
  const float lastWidth = ocr ? W - columns[n - 1].x : columns[n - 1].width;
  texts += u"<w:col w:w=\"" + UnsignedTwips(lastWidth) + u"\"/>";
  return u"\n\t\t\t\t<w:cols w:num=\"" + Dec(static_cast<int>(n)) + u"\" w:equalWidth=\"0\">" +
         texts + u"\n\t\t\t\t</w:cols>";
}

WString SectionProperties(const nsPDFData::CTextLine& block, bool afterFirst,
                          bool notLastOfDocument, float W, float H, bool ocr) {
  const WString sectPr = u"\n\t\t\t<w:sectPr>" + TypeXml(afterFirst) + PageSizeXml(W, H) +
                         MarginsXml(u"0") + ColumnsXml(Columns(block), ocr, W) +
                         u"\n\t\t\t</w:sectPr>";
  return notLastOfDocument ? WrapInParagraph(sectPr) : sectPr;
}

}  // namespace

WString BuildSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                               bool notLastOfDocument, float W, float H) {
  return SectionProperties(block, afterFirst, notLastOfDocument, W, H, false);
}

WString BuildOcrSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                     bool notLastOfDocument, float W, float H) {
  return SectionProperties(block, afterFirst, notLastOfDocument, W, H, true);
}

WString BuildContinuousSectPrXml(float height, float leftIndent, bool afterFirst,
                                 bool notLastOfDocument, float W, float H) {
  const WString sectPr = u"\n\t\t\t<w:sectPr>" + TypeXml(afterFirst) + PageSizeXml(W, H) +
                         MarginsXml(UnsignedTwips(leftIndent)) + u"\n\t\t\t</w:sectPr>";
  // The document's last section sits in the body itself: a trailing section break would open
  // one more, empty section and thus a blank page.
  return BuildSpacerParagraphXml(height, 0, false) +
         (notLastOfDocument ? WrapInParagraph(sectPr) : sectPr);
}

WString BuildPageSectPrXml(int position, float W, float H, bool notLastPage) {
  const WString id = Dec(position - 1);
  WString xml = u"\n\t<w:p>";
  xml += u"\n\t\t<w:pPr>";
  xml += u"\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"exact\"/>";
  xml += u"\n\t\t\t<w:ind w:left=\"2000\" w:right=\"0\"/>";
  xml += u"\n\t\t</w:pPr>";
  xml += u"\n\t\t<w:bookmarkStart w:id=\"" + id + u"\" w:name=\"PageMark" + Dec(position) + u"\"/>";
  xml += u"\n\t\t<w:bookmarkEnd w:id=\"" + id + u"\"/>";
  xml += u"</w:p>";
  const WString sectPr = u"\n\t\t\t<w:sectPr>" + PageSizeXml(W, H) + MarginsXml(u"0") +
                         u"\n\t\t\t</w:sectPr>";
  return xml + (notLastPage ? WrapInParagraph(sectPr) : sectPr);
}

WString DocxPageMarkup::BuildSectionXml(bool notLastOfDocument, const nsPDFData::CTextLine& block,
                                        bool afterFirst, float W, float H) {
  if (block.children.empty()) return WString();
  WString xml;
  const bool multiColumn = block.children.size() > 1;
  bool firstColumn = true;
  for (const nsPDFData::CTextBase* child : block.children) {
    if (const nsPDFData::CTextLine* column = nsPDFData::AsLine(child)) {
      xml += BuildColumnXml(*column, multiColumn, firstColumn, false);
    }
    firstColumn = false;
  }
  return xml + BuildSectionPropertiesXml(block, afterFirst, notLastOfDocument, W, H);
}

WString DocxPageMarkup::BuildColumnXml(const nsPDFData::CTextLine& column, bool multiColumn,
                                       bool firstColumn, bool inTextBox) {
  WString xml;
  bool first = true;
  for (const nsPDFData::CTextBase* child : column.children) {
    const nsPDFData::CTextLine* line = nsPDFData::AsLine(child);
    if (line == nullptr) continue;
    if (line->isSpacer) {
      xml += BuildSpacerParagraphXml(line->lineSpacing, line->leftIndent, first && !firstColumn);
    } else {
      xml += BuildParagraphXml(*line, first && multiColumn && !firstColumn, inTextBox);
    }
    first = false;
  }
  return xml;
}
