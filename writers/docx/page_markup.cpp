// One page of a Word job without OCR: drawings and pictures in painting order, text boxes, then
// one section per block.
#include <algorithm>

#include "writers/docx/docx_numbers.h"
#include "writers/docx/docx_writer.h"
#include "writers/docx/page_markup.h"

using docx::Dec;

thread_local float DocxPageLeftOffset = 0;

void ComputeDocxPageMargins(float leftBlank) {
  const float L = leftBlank > 0 ? leftBlank : 0;
  DocxPageLeftOffset = L > 5.9f ? std::min(L - 5.9f, 84.0f) : 0.0f;
}

bool IntersectsAnyRect(const std::vector<RectF>& rects, const RectF& r) {
  for (const RectF& q : rects) {
    const float w = std::min(q.x + q.width, r.x + r.width) - std::max(q.x, r.x);
    const float h = std::min(q.y + q.height, r.y + r.height) - std::max(q.y, r.y);
    if (w > 0 && h > 0) return true;
  }
  return false;
}

std::vector<RectF> TextLineRects(const nsPDFData::CTextPage& page) {
  std::vector<RectF> rects;
  for (const nsPDFData::CTextBase* block : page.blocks) {
    const auto* blockLine = dynamic_cast<const nsPDFData::CTextLine*>(block);
    if (blockLine == nullptr) continue;
    for (const nsPDFData::CTextBase* child : blockLine->children) {
      const auto* childLine = dynamic_cast<const nsPDFData::CTextLine*>(child);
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

WString BuildCarrierParagraph(const WString& bookmark, const std::vector<WString>& drawings) {
  if (bookmark.empty() && drawings.empty()) return WString();
  WString xml = u"\n\t<w:p>";
  xml += u"\n\t\t<w:pPr>";
  xml += u"\n\t\t\t<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" + Dec(kCarrierLineTwips) +
         u"\" w:lineRule=\"exact\"/>";
  xml += u"\n\t\t</w:pPr>";
  xml += bookmark;
  for (const WString& drawing : drawings) xml += u"\n\t\t<w:r>" + drawing + u"\n\t\t</w:r>";
  xml += u"\n\t</w:p>";
  return xml;
}

WString PageBookmarkXml(int position) {
  const WString id = Dec(position - 1);
  return u"\n\t\t<w:bookmarkStart w:id=\"" + id + u"\" w:name=\"PageMark" + Dec(position) +
         u"\"/>" + u"\n\t\t<w:bookmarkEnd w:id=\"" + id + u"\"/>";
}

namespace {

// A block that gives a section: a spacer, or a block with columns.
bool MakesSection(const nsPDFData::CTextLine& block) {
  return block.isSpacer || !block.children.empty();
}

}  // namespace

WString CDocxWriter::BuildPageXml(nsPDFData::CTextPage& page, DocxRelationshipList& relationships,
                                  const WString& tempFolder, bool isLast, int position) {
  return BuildPageXmlChecked(page, relationships, tempFolder, isLast, position, nullptr);
}

WString BuildPageXmlChecked(nsPDFData::CTextPage& page, DocxRelationshipList& relationships,
                            const WString& tempFolder, bool isLast, int position,
                            bool* picturesWritten) {
  ComputeDocxPageMargins(PageContentLeft(page));
  const float W = page.rect.width;
  const float H = page.rect.height;
  const std::vector<RectF> lineRects = TextLineRects(page);

  // Drawings and text boxes are anchored in one carrier paragraph: Word readers drop pictures
  // that stand directly in the body.
  std::vector<WString> drawings;
  for (const DocxZOrderItem& item : SortedDrawings(page)) {
    if (item.isShape) {
      WString shape = CDocxWriter::BuildShapeXml(*item.group);
      if (!shape.empty()) drawings.push_back(std::move(shape));
    } else {
      bool written = true;
      drawings.push_back(CDocxWriter::BuildPictureXml(
          tempFolder, *item.picture, relationships,
          IntersectsAnyRect(lineRects, item.picture->rect), written));
      if (!written && picturesWritten != nullptr) *picturesWritten = false;
    }
  }
  for (const CFloatItem* item : page.floatItems) {
    if (item == nullptr) continue;
    WString box = CDocxWriter::BuildVerticalTextBoxXml(*item, relationships);
    if (!box.empty()) drawings.push_back(std::move(box));
  }

  std::vector<const nsPDFData::CTextLine*> sections;
  for (const nsPDFData::CTextBase* block : page.blocks) {
    const auto* line = dynamic_cast<const nsPDFData::CTextLine*>(block);
    if (line != nullptr && MakesSection(*line)) sections.push_back(line);
  }

  // Every page carries its bookmark, so that links between pages find it.
  if (sections.empty()) {
    return BuildCarrierParagraph(WString(), drawings) +
           CDocxWriter::BuildPageSectPrXml(position, W, H, !isLast);
  }
  WString xml = BuildCarrierParagraph(PageBookmarkXml(position), drawings);
  bool afterFirst = false;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const nsPDFData::CTextLine& block = *sections[i];
    const bool notLastOfDocument = !(isLast && i + 1 == sections.size());
    if (block.isSpacer) {
      xml += CDocxWriter::BuildContinuousSectPrXml(block.lineSpacing, block.leftIndent, afterFirst,
                                                   notLastOfDocument, W, H);
    } else {
      xml += CDocxWriter::BuildSectionXml(notLastOfDocument, position, block, afterFirst,
                                          relationships, W, H);
    }
    afterFirst = true;
  }
  return xml;
}
