// Sections: every block of a page is a section with the page's size and, with several columns,
// its column layout. The page's text is placed by indents and spacing alone, so sections have
// zero margins, but for a spacer block's left one; on a page whose block of several columns
// frames its columns, every section takes that block's margins (left up to its first column,
// right beyond its last), so that each column's paragraphs count their indents from the
// column's own edges and a paragraph may go on across a column break. A section ends with its
// properties inside an empty paragraph, except the document's last, whose properties stand in
// the body itself. A block of one column that opens with a table goes on in the section of the
// block above it when both sections are alike (writers/common/section_joins.h).
#include <algorithm>
#include <cmath>
#include <string_view>

#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/section_parts.h"

using docx::Twips;
using docx::UnsignedTwips;

namespace {

// Whether a section holds a page's own text or text recognised from its picture (whose columns
// run from edge to edge of the page).
enum class SectionText { kPageText, kRecognised };

// Exact line height and left indent of the paragraph that carries the bookmark of a page
// without sections: a small line, indented out of the way of the page's drawings.
constexpr float kLonePageLinePoints = 12;
constexpr int kLonePageIndentTwips = 2000;
// Exact line height of the empty paragraph that ends a section: the least there is. Word gives
// that paragraph a line of its own, and so do others after a table; the flow counts no height
// for it, so any more would add up, section by section, past the page's bottom edge.
constexpr int kSectionBreakLineTwips = 1;
// Room for a spacer block's markup (its paragraph and section), so that it grows once.
constexpr std::size_t kSpacerSectionBytes = 1024;
// A spacer section's type after a page's first section, which never changes.
constexpr std::string_view kContinuousTypeXml = "<w:type w:val=\"continuous\"/>";
// WordprocessingML lengths are twentieths of a point.
constexpr float kTwipsPerPoint = 20;

std::string TypeXml(bool afterFirst) {
  return afterFirst ? Utf8XmlElement("w:type").Attr("w:val", "continuous").Empty() : std::string();
}

// A section break carried by an empty paragraph of the least height.
std::string WrapInParagraph(const std::string& sectPr) {
  return docx::ParagraphXml(docx::ExactSpacingXml(docx::Dec(kSectionBreakLineTwips)) + sectPr,
                            std::string());
}

// The left margin of a spacer section that is not framed: the spacer's indent.
int SpacerMarginTwips(float leftIndent) { return leftIndent > 0 ? PointsToTwips(leftIndent) : 0; }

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

int CeilTwips(float points) { return static_cast<int>(std::ceil(points * kTwipsPerPoint)); }

// Where each column starts and ends, in twips from the first column's left edge. Edges are
// rounded once, where they lie, rather than widths and gaps one by one, so that rounding does
// not add up from column to column and take a column's last fraction of a point of room.
struct ColumnEdges {
  std::vector<int> starts, ends;
};

ColumnEdges EdgesOf(const std::vector<ColumnBox>& columns, int lastEnd) {
  ColumnEdges edges;
  const float origin = columns.front().x;
  for (const ColumnBox& column : columns) {
    const int start = static_cast<int>(std::lround((column.x - origin) * kTwipsPerPoint));
    // A column overlapping the one before keeps its width and starts after it.
    edges.starts.push_back(edges.ends.empty() ? start : std::max(start, edges.ends.back()));
    edges.ends.push_back(edges.starts.back() + CeilTwips(column.width));
    const int exactEnd = CeilTwips(column.x - origin + column.width);
    if (exactEnd > edges.starts.back()) edges.ends.back() = std::max(edges.ends.back(), exactEnd);
  }
  if (lastEnd >= edges.starts.back()) edges.ends.back() = lastEnd;
  return edges;
}

std::string ColumnXml(int width, const int* space) {
  Utf8XmlElement column("w:col");
  column.Attr("w:w", std::max(width, 0));
  if (space != nullptr) column.Attr("w:space", std::max(*space, 0));
  return column.Empty();
}

// `lastEnd` (twips from the first column's left edge), when not negative, is where the last
// column ends: at the right margin.
std::string ColumnsXml(const std::vector<ColumnBox>& columns, SectionText text, float pageWidth,
                       int lastEnd) {
  const bool ocr = text == SectionText::kRecognised;
  const std::size_t n = columns.size();
  if (n <= 1) return std::string();
  std::string texts;
  if (ocr) {
    for (std::size_t j = 0; j + 1 < n; ++j) {
      // Columns run from the page's left edge to its right edge, each up to the next one.
      float space = columns[j + 1].x - (columns[j].x + columns[j].width);
      space = space < 0 ? space : 0;
      const float width = columns[j + 1].x - space - (j > 0 ? columns[j].x : 0.0f);
      texts += Utf8XmlElement("w:col")
                   .Attr("w:w", UnsignedTwips(width))
                   .Attr("w:space", UnsignedTwips(space))
                   .Empty();
    }
    texts +=
        Utf8XmlElement("w:col").Attr("w:w", UnsignedTwips(pageWidth - columns[n - 1].x)).Empty();
  } else {
    const ColumnEdges edges = EdgesOf(columns, lastEnd);
    for (std::size_t j = 0; j + 1 < n; ++j) {
      const int space = edges.starts[j + 1] - edges.ends[j];
      texts += ColumnXml(edges.ends[j] - edges.starts[j], &space);
    }
    texts += ColumnXml(edges.ends[n - 1] - edges.starts[n - 1], nullptr);
  }
  return Utf8XmlElement("w:cols")
      .Attr("w:num", static_cast<int>(n))
      .Attr("w:equalWidth", "0")
      .Wrap(texts);
}

// Zero margins, or those of the page's block that frames its columns.
std::string MarginsXml(const nsPDFData::ColumnFrameMargins* frame) {
  if (frame == nullptr) return docx::PageMarginsXml("0");
  return docx::PageMarginsXml(UnsignedTwips(frame->left), UnsignedTwips(frame->right));
}

// Twips between the margins of a page with the given frame.
int WidthBetweenMargins(const nsPDFData::ColumnFrameMargins& frame, float pageWidth) {
  return PointsToTwips(pageWidth) - std::max(PointsToTwips(frame.left), 0) -
         std::max(PointsToTwips(frame.right), 0);
}

std::string SectionProperties(const nsPDFData::CTextLine& block, bool afterFirst,
                              bool notLastOfDocument, float pageWidth, float pageHeight,
                              SectionText text, const nsPDFData::ColumnFrameMargins* frame) {
  const int lastEnd = frame != nullptr ? WidthBetweenMargins(*frame, pageWidth) : -1;
  const std::string sectPr = docx::SectionPropertiesXml(
      TypeXml(afterFirst) + docx::PageSizeXml(pageWidth, pageHeight) + MarginsXml(frame) +
      ColumnsXml(Columns(block), text, pageWidth, lastEnd));
  return notLastOfDocument ? WrapInParagraph(sectPr) : sectPr;
}

}  // namespace

std::string BuildSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                      bool notLastOfDocument, float pageWidth, float pageHeight,
                                      const nsPDFData::ColumnFrameMargins* frame) {
  return SectionProperties(block, afterFirst, notLastOfDocument, pageWidth, pageHeight,
                           SectionText::kPageText, frame);
}

std::string BuildOcrSectionPropertiesXml(const nsPDFData::CTextLine& block, bool afterFirst,
                                         bool notLastOfDocument, float pageWidth,
                                         float pageHeight) {
  return SectionProperties(block, afterFirst, notLastOfDocument, pageWidth, pageHeight,
                           SectionText::kRecognised, nullptr);
}

DocxContinuousSections::DocxContinuousSections(float pageWidth, float pageHeight,
                                               const nsPDFData::ColumnFrameMargins* frame) {
  docx::AppendPageSize(pageSize_, pageWidth, pageHeight);
  framed_ = frame != nullptr;
  if (framed_)
    docx::AppendPageMargins(frameMargins_, UnsignedTwips(frame->left), UnsignedTwips(frame->right));
}

bool DocxContinuousSections::HasTextMargins(float leftIndent) const {
  return framed_ || SpacerMarginTwips(leftIndent) == 0;
}

void DocxContinuousSections::Append(std::string& out, float height, float leftIndent,
                                    bool afterFirst, bool notLastOfDocument) const {
  AppendSpacerParagraph(out, height, 0, ColumnStart::kSameColumn);
  // The document's last section sits in the body itself: a trailing section break would open
  // one more, empty section and thus a blank page.
  if (notLastOfDocument) {
    docx::AppendParagraphOpen(out);
    docx::AppendExactSpacing(out, kSectionBreakLineTwips);
  }
  docx::AppendSectionPropertiesOpen(out);
  if (afterFirst) out += kContinuousTypeXml;
  out += pageSize_;
  if (framed_) {
    out += frameMargins_;
  } else {
    std::string left;  // a few digits: kept in the string itself, no heap
    AppendXmlInt(left, SpacerMarginTwips(leftIndent));
    docx::AppendPageMargins(out, left);
  }
  docx::AppendSectionPropertiesClose(out);
  if (notLastOfDocument) {
    docx::AppendParagraphPropertiesEnd(out);
    docx::AppendParagraphClose(out);
  }
}

std::string BuildContinuousSectPrXml(float height, float leftIndent, bool afterFirst,
                                     bool notLastOfDocument, float pageWidth, float pageHeight,
                                     const nsPDFData::ColumnFrameMargins* frame) {
  std::string xml;
  xml.reserve(kSpacerSectionBytes);
  DocxContinuousSections(pageWidth, pageHeight, frame)
      .Append(xml, height, leftIndent, afterFirst, notLastOfDocument);
  return xml;
}

std::string BuildPageSectPrXml(int position, float pageWidth, float pageHeight, bool notLastPage) {
  const Utf8XmlElement paragraph("w:p");
  const std::string properties =
      docx::ExactSpacingXml(Twips(kLonePageLinePoints)) +
      Utf8XmlElement("w:ind").Attr("w:left", kLonePageIndentTwips).Attr("w:right", "0").Empty();
  // The paragraph ends with the page's bookmark, the target of links to the page.
  const std::string xml = paragraph.Open() + Utf8XmlElement("w:pPr").Wrap(properties) +
                          PageBookmarkXml(position) + paragraph.Close();
  const std::string sectPr = docx::SectionPropertiesXml(docx::PageSizeXml(pageWidth, pageHeight) +
                                                        docx::PageMarginsXml("0"));
  return xml + (notLastPage ? WrapInParagraph(sectPr) : sectPr);
}

std::string DocxPageMarkup::BuildSectionXml(bool notLastOfDocument,
                                            const nsPDFData::CTextLine& block, bool afterFirst,
                                            float pageWidth, float pageHeight,
                                            const nsPDFData::ColumnFrameMargins* frame) {
  std::string xml;
  AppendSectionXml(xml, notLastOfDocument, block, afterFirst, pageWidth, pageHeight, frame);
  return xml;
}

void DocxPageMarkup::AppendSectionXml(std::string& out, bool notLastOfDocument,
                                      const nsPDFData::CTextLine& block, bool afterFirst,
                                      float pageWidth, float pageHeight,
                                      const nsPDFData::ColumnFrameMargins* frame) {
  if (block.children.empty()) return;
  AppendSectionTextXml(out, block);
  out +=
      BuildSectionPropertiesXml(block, afterFirst, notLastOfDocument, pageWidth, pageHeight, frame);
}

void DocxPageMarkup::AppendSectionTextXml(std::string& out, const nsPDFData::CTextLine& block) {
  const bool multiColumn = block.children.size() > 1;
  bool firstColumn = true;
  // A column whose last paragraph goes on into the next one holds the break to it already.
  bool brokenInside = false;
  for (const nsPDFData::CTextBase* child : block.children) {
    if (const nsPDFData::CTextLine* column = nsPDFData::AsLine(child)) {
      // A column after the first opens with a column break, unless the one before it ended
      // inside a paragraph that carries the break already.
      const ColumnStart start = multiColumn && !firstColumn && !brokenInside
                                    ? ColumnStart::kNextColumn
                                    : ColumnStart::kSameColumn;
      AppendColumnXml(out, *column, start, TextHolder::kPageFlow);
      brokenInside = nsPDFData::ColumnEndsInsideParagraph(*column);
    } else {
      brokenInside = false;
    }
    firstColumn = false;
  }
}

std::string DocxPageMarkup::BuildColumnXml(const nsPDFData::CTextLine& column, ColumnStart start,
                                           TextHolder holder) {
  std::string xml;
  AppendColumnXml(xml, column, start, holder);
  return xml;
}

void DocxPageMarkup::AppendColumnXml(std::string& out, const nsPDFData::CTextLine& column,
                                     ColumnStart start, TextHolder holder) {
  AppendColumnChildrenXml(out, column.children.begin(), column.children.end(), start, holder);
}

void DocxPageMarkup::AppendColumnChildrenXml(std::string& out,
                                             nsPDFData::NodeList::const_iterator from,
                                             nsPDFData::NodeList::const_iterator to,
                                             ColumnStart start, TextHolder holder) {
  bool first = true;
  for (auto it = from; it != to; ++it) {
    const nsPDFData::CTextLine* line = nsPDFData::AsLine(*it);
    if (line == nullptr) continue;
    const ColumnStart lineStart = first ? start : ColumnStart::kSameColumn;
    if (line->isSpacer) {
      AppendSpacerParagraph(out, line->lineSpacing, line->leftIndent, lineStart);
    } else {
      AppendParagraphXml(out, *line, lineStart, holder);
    }
    first = false;
  }
}
