// One page of a Word job without OCR. Word readers drop pictures that stand directly in the
// body, so every drawing, picture and text box of the page is anchored in one small carrier
// paragraph, in painting order; the page's blocks then follow as sections, a table opening a
// block going on in the section above it when that section is alike. Every page carries a
// bookmark named after its position, so that links between pages find it.
#include "writers/docx/page_markup.h"

#include <algorithm>
#include <optional>

#include "foundation/markup.h"
#include "writers/common/section_joins.h"
#include "writers/common/writer_job.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"

using docx::Dec;

namespace {

// Exact line height of the paragraph that anchors a page's drawings and text boxes: the least
// there is, since the flow below it places the page's text from the page's top edge and any
// height here pushes the page's last line toward the next page.
constexpr int kCarrierLineTwips = 1;
// Word keeps this much of a page's left content edge as its own margin; only the rest shifts
// the tables of the flow.
constexpr float kTableMarginKept = 5.9f;
// Tables are never shifted by more than this, however far right the content starts.
constexpr float kMaxTableShift = 84.0f;

// The height of the spacer that opens a page below its carrier paragraph: the gap it fills counts
// from the page's top edge, so the carrier's line comes off it, as long as the spacer keeps a
// line of its own.
float SpacerBelowCarrier(float height) {
  constexpr float kCarrierLinePoints = kCarrierLineTwips / 20.0f;
  return height >= 2 * kCarrierLinePoints ? height - kCarrierLinePoints : height;
}

// A block that gives a section: a spacer, or a block with columns.
bool MakesSection(const nsPDFData::CTextLine& block) {
  return block.isSpacer || !block.children.empty();
}

}  // namespace

int DocxJobContext::LinkPosition(int pdfPage) const {
  return JobPositionOfPage(pdfPages, pageCount, pdfPage);
}

float DocxPageMarkup::PageLeftOffset(float contentLeft) {
  const float left = contentLeft > 0 ? contentLeft : 0;
  return left > kTableMarginKept ? std::min(left - kTableMarginKept, kMaxTableShift) : 0.0f;
}

bool IntersectsAnyRect(const std::vector<RectF>& rects, const RectF& r) {
  for (const RectF& q : rects) {
    if (OverlapWidth(q, r) > 0 && OverlapHeight(q, r) > 0) return true;
  }
  return false;
}

std::vector<RectF> TextLineRects(const nsPDFData::CTextPage& page) {
  std::vector<RectF> rects;
  for (const nsPDFData::CTextBase* block : page.blocks) {
    const auto* blockLine = AsLine(block);
    if (blockLine == nullptr) continue;
    for (const nsPDFData::CTextBase* child : blockLine->children) {
      const auto* childLine = AsLine(child);
      if (childLine == nullptr) continue;
      for (const nsPDFData::CTextBase* grandchild : childLine->children) {
        rects.push_back(grandchild->rect);
      }
    }
  }
  return rects;
}

std::vector<DocxZOrderItem> SortedDrawings(const nsPDFData::CTextPage& page) {
  std::vector<DocxZOrderItem> items;
  for (const DrawGroup* group : page.drawGroups) {
    if (group != nullptr) items.push_back({group->displayItemNo, true, nullptr, group});
  }
  for (const ImageItem* image : page.images) {
    if (image != nullptr) items.push_back({image->displayItemNo, false, image, nullptr});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const DocxZOrderItem& a, const DocxZOrderItem& b) { return a.key < b.key; });
  return items;
}

std::string BuildCarrierParagraph(const std::string& bookmark,
                                  const std::vector<std::string>& drawings) {
  std::string xml;
  AppendCarrierParagraph(xml, bookmark, drawings);
  return xml;
}

void AppendCarrierParagraph(std::string& out, const std::string& bookmark,
                            const std::vector<std::string>& drawings) {
  if (bookmark.empty() && drawings.empty()) return;
  docx::AppendParagraphOpen(out);
  docx::AppendExactSpacing(out, kCarrierLineTwips);
  docx::AppendParagraphPropertiesEnd(out);
  out += bookmark;
  for (const std::string& drawing : drawings) {
    out += "<w:r>";
    out += drawing;
    out += "</w:r>";
  }
  docx::AppendParagraphClose(out);
}

std::string PageBookmarkName(int position) { return "PageMark" + Dec(position); }

std::string PageBookmarkXml(int position) {
  const int id = position - 1;
  return Utf8XmlElement("w:bookmarkStart")
             .Attr("w:id", id)
             .Attr("w:name", PageBookmarkName(position))
             .Empty() +
         Utf8XmlElement("w:bookmarkEnd").Attr("w:id", id).Empty();
}

std::string BuildDocxPageXml(const DocxJobContext& job, DocxRelationshipList& relationships,
                             const nsPDFData::CTextPage& page, bool isLast, int position,
                             bool* picturesWritten) {
  std::string xml;
  AppendDocxPageXml(xml, job, relationships, page, isLast, position, picturesWritten);
  return xml;
}

void AppendDocxPageXml(std::string& out, const DocxJobContext& job,
                       DocxRelationshipList& relationships, const nsPDFData::CTextPage& page,
                       bool isLast, int position, bool* picturesWritten) {
  // A block that frames its columns gives every section of the page its margins, and tables
  // count their indent from the left one.
  std::optional<nsPDFData::ColumnFrameMargins> margins;
  if (const nsPDFData::CTextLine* framing = nsPDFData::FramingBlock(page.blocks))
    margins = nsPDFData::FrameMarginsOf(*framing, page.rect.width);
  const float marginLeft = margins.has_value() ? margins->left : 0.0f;
  DocxPageMarkup markup(job, relationships,
                        DocxPageMarkup::PageLeftOffset(PageContentLeft(page)) + marginLeft);
  markup.AppendPageXml(out, page, isLast, position, margins.has_value() ? &*margins : nullptr);
  if (picturesWritten != nullptr && !markup.PicturesWritten()) *picturesWritten = false;
}

void DocxPageMarkup::AppendPageXml(std::string& out, const nsPDFData::CTextPage& page, bool isLast,
                                   int position, const nsPDFData::ColumnFrameMargins* frame) {
  const float pageWidth = page.rect.width;
  const float pageHeight = page.rect.height;
  const std::vector<RectF> lineRects = TextLineRects(page);

  std::vector<std::string> drawings;
  for (const DocxZOrderItem& item : SortedDrawings(page)) {
    if (item.isShape) {
      std::string shape = BuildShapeXml(*item.group);
      if (!shape.empty()) drawings.push_back(std::move(shape));
    } else {
      bool written = true;
      drawings.push_back(BuildPictureXml(
          *item.picture, IntersectsAnyRect(lineRects, item.picture->rect), written));
      if (!written) picturesWritten_ = false;
    }
  }
  for (const CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    std::string box = BuildVerticalTextBoxXml(*item);
    if (!box.empty()) drawings.push_back(std::move(box));
  }

  std::vector<const nsPDFData::CTextLine*> sections;
  for (const nsPDFData::CTextBase* block : page.blocks) {
    const auto* line = AsLine(block);
    if (line != nullptr && MakesSection(*line)) sections.push_back(line);
  }

  if (sections.empty()) {
    AppendCarrierParagraph(out, std::string(), drawings);
    out += BuildPageSectPrXml(position, pageWidth, pageHeight, !isLast);
    return;
  }
  AppendCarrierParagraph(out, PageBookmarkXml(position), drawings);
  const DocxContinuousSections spacerSections(pageWidth, pageHeight, frame);
  // Whether the section being written comes after the page's first; a block that goes on in
  // the next block's section leaves it as it is.
  bool afterFirst = false;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const nsPDFData::CTextLine& block = *sections[i];
    const bool notLastOfDocument = !(isLast && i + 1 == sections.size());
    // A table opening the next block goes on in this block's section, which ends after it.
    const bool sectionGoesOn = i + 1 < sections.size() &&
                               OpensWithTableAfterText(block, *sections[i + 1]) &&
                               (!block.isSpacer || spacerSections.HasTextMargins(block.leftIndent));
    if (block.isSpacer) {
      // The carrier paragraph above already takes its line of the page's top gap.
      const float height = i > 0 ? block.lineSpacing : SpacerBelowCarrier(block.lineSpacing);
      if (sectionGoesOn) {
        AppendSpacerParagraph(out, height, 0, ColumnStart::kSameColumn);
      } else {
        spacerSections.Append(out, height, block.leftIndent, afterFirst, notLastOfDocument);
      }
    } else if (sectionGoesOn) {
      AppendSectionTextXml(out, block);
    } else {
      AppendSectionXml(out, notLastOfDocument, block, afterFirst, pageWidth, pageHeight, frame);
    }
    if (!sectionGoesOn) afterFirst = true;
  }
}
