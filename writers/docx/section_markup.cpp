// Sections: every block of a page is a section with the page's size and, with several columns,
// its column layout. The page's text is placed by indents and spacing alone, so sections have
// zero margins, but for a spacer block's left one; on a page whose block of several columns
// frames its columns, every section takes that block's margins (left up to its first column,
// right beyond its last), so that each column's paragraphs count their indents from the
// column's own edges and a paragraph may go on across a column break. A section ends with its
// properties inside an empty paragraph, except the document's last, whose properties stand in
// the body itself.
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/section_parts.h"

using docx::kPropertyDepth;
using docx::kSectionPartDepth;
using docx::kSubPropertyDepth;
using docx::Twips;
using docx::UnsignedTwips;

namespace {

// Exact line height and left indent of the paragraph that carries the bookmark of a page
// without sections: a small line, indented out of the way of the page's drawings.
constexpr float kLonePageLinePoints = 12;
constexpr int kLonePageIndentTwips = 2000;
// Exact line height of the empty paragraph that ends a section: the least there is. Word gives
// that paragraph a line of its own, and so do others after a table; the flow counts no height
// for it, so any more would add up, section by section, past the page's bottom edge.
constexpr int kSectionBreakLineTwips = 1;

std::string TypeXml(bool afterFirst) {
  return afterFirst ? XmlLine<char>(kSubPropertyDepth) +
                          Utf8XmlElement("w:type").Attr("w:val", "continuous").Empty()
                    : std::string();
}

// A section break carried by an empty paragraph of the least height.
std::string WrapInParagraph(const std::string& sectPr) {
  return docx::ParagraphXml(docx::ExactSpacingXml(docx::Dec(kSectionBreakLineTwips)) + sectPr,
                            std::string());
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

std::string ColumnsXml(const std::vector<ColumnBox>& columns, bool ocr, float pageWidth) {
  const std::size_t n = columns.size();
  if (n <= 1) return std::string();
  std::string texts;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    float space = columns[j + 1].x - (columns[j].x + columns[j].width);
    float width = columns[j].width;
    if (ocr) {
      // Columns run from the page's left edge to its right edge, each up to the next one.
      space = space < 0 ? space : 0;
      width = columns[j + 1].x - space - (j > 0 ? columns[j].x : 0.0f);
    }
    texts += XmlLine<char>(kSectionPartDepth) + Utf8XmlElement("w:col")
                                                    .Attr("w:w", UnsignedTwips(width))
                                                    .Attr("w:space", UnsignedTwips(space))
                                                    .Empty();
  }
  const float lastWidth = ocr ? pageWidth - columns[n - 1].x : columns[n - 1].width;
  texts += Utf8XmlElement("w:col").Attr("w:w", UnsignedTwips(lastWidth)).Empty();
  return docx::LinesAround(
      kSubPropertyDepth,
      std::move(
          Utf8XmlElement("w:cols").Attr("w:num", static_cast<int>(n)).Attr("w:equalWidth", "0")),
      texts);
}

// Zero margins, or those of the page's block that frames its columns.
std::string MarginsXml(const nsPDFData::ColumnFrameMargins* frame) {
  if (frame == nullptr) return docx::PageMarginsXml("0");
  return docx::PageMarginsXml(UnsignedTwips(frame->left), UnsignedTwips(frame->right));
}

std::string SectionProperties(const nsPDFData::CTextLine& block, bool afterFirst,
                              bool notLastOfDocument, float pageWidth, float pageHeight, bool ocr,
                              const nsPDFData::ColumnFrameMargins* frame) {
  const std::string sectPr =
      docx::SectionPropertiesXml(TypeXml(afterFirst) + docx::PageSizeXml(pageWidth, pageHeight) +
                                 MarginsXml(frame) + ColumnsXml(Columns(block), ocr, pageWidth));
  return notLastOfDocument ? WrapInParagraph(sectPr) : sectPr;
}

}  // namespace

std::string BuildSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                      bool notLastOfDocument, float pageWidth, float pageHeight,
                                      const nsPDFData::ColumnFrameMargins* frame) {
  return SectionProperties(block, afterFirst, notLastOfDocument, pageWidth, pageHeight, false,
                           frame);
}

std::string BuildOcrSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                         bool notLastOfDocument, float pageWidth,
                                         float pageHeight) {
  return SectionProperties(block, afterFirst, notLastOfDocument, pageWidth, pageHeight, true,
                           nullptr);
}

std::string BuildContinuousSectPrXml(float height, float leftIndent, bool afterFirst,
                                     bool notLastOfDocument, float pageWidth, float pageHeight,
                                     const nsPDFData::ColumnFrameMargins* frame) {
  const std::string margins =
      frame != nullptr ? MarginsXml(frame) : docx::PageMarginsXml(UnsignedTwips(leftIndent));
  const std::string sectPr = docx::SectionPropertiesXml(
      TypeXml(afterFirst) + docx::PageSizeXml(pageWidth, pageHeight) + margins);
  // The document's last section sits in the body itself: a trailing section break would open
  // one more, empty section and thus a blank page.
  return BuildSpacerParagraphXml(height, 0, false) +
         (notLastOfDocument ? WrapInParagraph(sectPr) : sectPr);
}

std::string BuildPageSectPrXml(int position, float pageWidth, float pageHeight, bool notLastPage) {
  const Utf8XmlElement paragraph("w:p");
  const std::string properties =
      docx::ExactSpacingXml(Twips(kLonePageLinePoints)) + XmlLine<char>(kPropertyDepth) +
      Utf8XmlElement("w:ind").Attr("w:left", kLonePageIndentTwips).Attr("w:right", "0").Empty();
  // Unlike the others, this paragraph closes on the bookmark's line.
  const std::string xml =
      XmlLine<char>(docx::kBodyDepth) + paragraph.Open() +
      docx::LinesAround(docx::kParagraphPartDepth, Utf8XmlElement("w:pPr"), properties) +
      PageBookmarkXml(position) + paragraph.Close();
  const std::string sectPr = docx::SectionPropertiesXml(docx::PageSizeXml(pageWidth, pageHeight) +
                                                        docx::PageMarginsXml("0"));
  return xml + (notLastPage ? WrapInParagraph(sectPr) : sectPr);
}

std::string DocxPageMarkup::BuildSectionXml(bool notLastOfDocument,
                                            const nsPDFData::CTextLine& block, bool afterFirst,
                                            float pageWidth, float pageHeight,
                                            const nsPDFData::ColumnFrameMargins* frame) {
  if (block.children.empty()) return std::string();
  std::string xml;
  const bool multiColumn = block.children.size() > 1;
  bool firstColumn = true;
  // A column whose last paragraph goes on into the next one holds the break to it already.
  bool brokenInside = false;
  for (const nsPDFData::CTextBase* child : block.children) {
    if (const nsPDFData::CTextLine* column = nsPDFData::AsLine(child)) {
      xml += BuildColumnXml(*column, multiColumn, firstColumn || brokenInside, false);
      brokenInside = nsPDFData::ColumnEndsInsideParagraph(*column);
    } else {
      brokenInside = false;
    }
    firstColumn = false;
  }
  return xml + BuildSectionPropertiesXml(block, afterFirst, notLastOfDocument, pageWidth,
                                         pageHeight, frame);
}

std::string DocxPageMarkup::BuildColumnXml(const nsPDFData::CTextLine& column, bool multiColumn,
                                           bool firstColumn, bool inTextBox) {
  std::string xml;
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
