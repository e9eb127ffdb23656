// Text boxes: floating text blocks, tables set apart and vertical text, as borderless VML boxes.
#include <cmath>

#include "writers/docx/docx_numbers.h"
#include "writers/docx/docx_writer.h"
#include "writers/docx/table_markup.h"

using docx::Pt;

namespace {

const char16_t kHorizontal[] = u"\n\t\t\t<v:textbox inset=\"0,0,0,0\">";
const char16_t kTopToBottom[] =
    u"\n\t\t\t<v:textbox inset=\"0,0,0,0\" style=\"layout-flow:vertical\">";
const char16_t kBottomToTop[] =
    u"\n\t\t\t<v:textbox inset=\"0,0,0,0\" "
    u"style=\"layout-flow:vertical;mso-layout-flow-alt:bottom-to-top\">";

WString BoxXml(float left, float top, float width, float height, const WString& startTag,
               const WString& content) {
  WString xml = u"\n\t<w:pict>";
  xml += u"\n\t\t<w10:wrap type=\"none\"/>";
  xml += u"\n\t\t<v:shapetype id=\"_x0000_t202\" o:spt=\"202\" coordsize=\"21600,21600\" "
         u"path=\"m,l,21600r21600,l21600,xe\">";
  xml += u"\n\t\t\t<v:stroke joinstyle=\"miter\"/>";
  xml += u"\n\t\t\t<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/>";
  xml += u"\n\t\t</v:shapetype>";
  xml += u"\n\t\t<v:shape style=\"position:absolute;margin-left:" + Pt(left) + u"pt;margin-top:" +
         Pt(top) + u"pt;width:" + Pt(width) + u"pt;height:" + Pt(height) +
         u"pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;"
         u"z-index:0\" type=\"#_x0000_t202\" filled=\"f\" stroked=\"f\">";
  xml += startTag;
  xml += u"\n\t\t\t\t<w:txbxContent>";
  xml += CloseBlockContent(content);
  xml += u"\n\t\t\t\t</w:txbxContent>";
  xml += u"\n\t\t\t</v:textbox>";
  xml += u"\n\t\t</v:shape>";
  xml += u"\n\t</w:pict>";
  return xml;
}

// One paragraph holding one table: such an object keeps its width and grows by 1 percent.
bool HoldsOnlyATable(const nsPDFData::CTextLine& object) {
  if (object.children.size() != 1) return false;
  const auto* child = dynamic_cast<const nsPDFData::CTextLine*>(*object.children.begin());
  if (child == nullptr || child->children.size() != 1) return false;
  return (*child->children.begin())->kind == nsPDFData::kTextTable;
}

}  // namespace

WString CDocxWriter::BuildTextBoxXml(const RectF& rect, DocxRelationshipList& relationships,
                                     const nsPDFData::CTextLine& object) {
  float width = rect.width * 1.1f;
  float height = rect.height * 1.1f;
  if (HoldsOnlyATable(object) || object.kind == nsPDFData::kTextTable) {
    width = rect.width;
    height = rect.height / 100 * 101;
  }
  WString content;
  if (const auto* table = dynamic_cast<const nsPDFData::CLogicTable*>(&object)) {
    content = BuildLogicTableXml(*table, true, relationships);
  } else {
    content = BuildColumnXml(object, false, true, true, relationships);
  }
  return BoxXml(rect.x, rect.y, width, height, kHorizontal, content);
}

WString CDocxWriter::BuildVerticalTextBoxXml(const CFloatItem& item,
                                             DocxRelationshipList& relationships) {
  const auto* object = dynamic_cast<const nsPDFData::CTextLine*>(item.object.get());
  if (object == nullptr) return WString();
  const RectF& r = item.rect;
  if (std::abs(item.rotation - 90) <= 1) {
    return BoxXml(r.x, r.y - 2, r.width, r.height + 2, kBottomToTop,
                  BuildVerticalBoxContentXml(*object, relationships));
  }
  if (std::abs(item.rotation - 270) <= 1) {
    return BoxXml(r.x, r.y, r.width, r.height + 2, kTopToBottom,
                  BuildVerticalBoxContentXml(*object, relationships));
  }
  return BuildTextBoxXml(object->rect, relationships, *object);
}

WString CDocxWriter::BuildVerticalBoxContentXml(const nsPDFData::CTextLine& object,
                                                DocxRelationshipList& relationships) {
  WString xml;
  for (const nsPDFData::CTextBase* child : object.children) {
    if (const auto* paragraph = dynamic_cast<const nsPDFData::CTextLine*>(child)) {
      xml += BuildVerticalBoxParagraphXml(*paragraph, relationships);
    }
  }
  return xml;
}
