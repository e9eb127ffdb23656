// Text boxes: floating text blocks, tables set apart and vertical text, as borderless VML boxes
// placed on the page. A box is drawn a little larger than its text so that Word, whose fonts
// measure slightly differently, does not cut its last line; a box holding a table keeps the
// table's width.
#include <cmath>

#include "writers/docx/page_markup.h"
#include "writers/docx/table_markup.h"
#include "writers/docx/vml.h"

namespace {

// Growth of a text box over its text, both ways.
constexpr float kTextBoxGrowth = 1.1f;
// A box holding a table grows in height only, by this many hundredths.
constexpr float kTableBoxHeightPercent = 101;
// Rotations (in degrees) of vertical text, and how far a rotation may be off to count.
constexpr int kBottomToTopRotation = 90;
constexpr int kTopToBottomRotation = 270;
constexpr int kRotationTolerance = 1;
// Vertical boxes are this much taller than their text, in points; a box read bottom to top
// also starts this much higher.
constexpr float kVerticalBoxAllowance = 2;

// How the box's text runs.
enum class TextFlow { kHorizontal, kTopToBottom, kBottomToTop };

XmlElement TextBox(TextFlow flow) {
  XmlElement textBox(u"v:textbox");
  textBox.Attr(u"inset", u"0,0,0,0");
  if (flow == TextFlow::kTopToBottom) textBox.Attr(u"style", u"layout-flow:vertical");
  if (flow == TextFlow::kBottomToTop) {
    textBox.Attr(u"style", u"layout-flow:vertical;mso-layout-flow-alt:bottom-to-top");
  }
  return textBox;
}

WString BoxXml(float left, float top, float width, float height, TextFlow flow,
               const WString& content) {
  const XmlElement shapeType = std::move(XmlElement(u"v:shapetype")
                                             .Attr(u"id", u"_x0000_t202")
                                             .Attr(u"o:spt", u"202")
                                             .Attr(u"coordsize", u"21600,21600")
                                             .Attr(u"path", u"m,l,21600r21600,l21600,xe"));
  const WString shapeTypeParts =
      XmlLine(docx::kShapePartDepth) +
      XmlElement(u"v:stroke").Attr(u"joinstyle", u"miter").Empty() +
      XmlLine(docx::kShapePartDepth) +
      XmlElement(u"v:path").Attr(u"gradientshapeok", u"t").Attr(u"o:connecttype", u"rect").Empty();
  const XmlElement shape = std::move(
      XmlElement(u"v:shape")
          .Attr(u"style", docx::PagePlacedStyle(left, top, width, height, docx::kInFrontOfText))
          .Attr(u"type", u"#_x0000_t202")
          .Attr(u"filled", u"f")
          .Attr(u"stroked", u"f"));
  // The box lets the text flow past it: its wrapping belongs to the shape.
  const WString shapeParts =
      XmlLine(docx::kShapePartDepth) + XmlElement(u"w10:wrap").Attr(u"type", u"none").Empty() +
      docx::LinesAround(docx::kShapePartDepth, TextBox(flow),
                        docx::LinesAround(docx::kSubPropertyDepth, XmlElement(u"w:txbxContent"),
                                          CloseBlockContent(content)));
  return docx::PictXml(docx::LinesAround(docx::kShapeDepth, shapeType, shapeTypeParts) +
                       docx::LinesAround(docx::kShapeDepth, shape, shapeParts));
}

// One paragraph holding one table: such an object keeps its width and grows by 1 percent.
bool HoldsOnlyATable(const nsPDFData::CTextLine& object) {
  if (object.children.size() != 1) return false;
  const auto* child = dynamic_cast<const nsPDFData::CTextLine*>(*object.children.begin());
  if (child == nullptr || child->children.size() != 1) return false;
  return (*child->children.begin())->kind == nsPDFData::kTextTable;
}

}  // namespace

WString DocxPageMarkup::BuildTextBoxXml(const RectF& rect, const nsPDFData::CTextLine& object) {
  float width = rect.width * kTextBoxGrowth;
  float height = rect.height * kTextBoxGrowth;
  if (HoldsOnlyATable(object) || object.kind == nsPDFData::kTextTable) {
    width = rect.width;
    height = rect.height / 100 * kTableBoxHeightPercent;
  }
  WString content;
  if (const auto* table = dynamic_cast<const nsPDFData::CLogicTable*>(&object)) {
    content = BuildLogicTableXml(*table, true);
  } else {
    content = BuildColumnXml(object, false, true, true);
  }
  return BoxXml(rect.x, rect.y, width, height, TextFlow::kHorizontal, content);
}

WString DocxPageMarkup::BuildPlacedTextBoxXml(const RectF& box, const WString& content) {
  return BoxXml(box.x, box.y, box.width, box.height, TextFlow::kHorizontal, content);
}

WString DocxPageMarkup::BuildVerticalTextBoxXml(const CFloatItem& item) {
  const auto* object = dynamic_cast<const nsPDFData::CTextLine*>(item.object.get());
  if (object == nullptr) return WString();
  const RectF& r = item.rect;
  if (std::abs(item.rotation - kBottomToTopRotation) <= kRotationTolerance) {
    return BoxXml(r.x, r.y - kVerticalBoxAllowance, r.width, r.height + kVerticalBoxAllowance,
                  TextFlow::kBottomToTop, BuildVerticalBoxContentXml(*object));
  }
  if (std::abs(item.rotation - kTopToBottomRotation) <= kRotationTolerance) {
    return BoxXml(r.x, r.y, r.width, r.height + kVerticalBoxAllowance, TextFlow::kTopToBottom,
                  BuildVerticalBoxContentXml(*object));
  }
  return BuildTextBoxXml(object->rect, *object);
}

WString DocxPageMarkup::BuildVerticalBoxContentXml(const nsPDFData::CTextLine& object) {
  WString xml;
  for (const nsPDFData::CTextBase* child : object.children) {
    if (const auto* paragraph = dynamic_cast<const nsPDFData::CTextLine*>(child)) {
      xml += BuildVerticalBoxParagraphXml(*paragraph);
    }
  }
  return xml;
}
