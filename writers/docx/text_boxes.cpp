// Text boxes: floating text blocks, tables set apart and vertical text, as borderless VML boxes
// placed on the page. A box is drawn a little larger than its text so that Word, whose fonts
// measure slightly differently, does not cut its last line; a box holding a table keeps the
// table's width, and a table too wide for Word takes a box for each band of its columns.
#include <cmath>

#include "model/table_bands.h"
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

Utf8XmlElement TextBox(TextFlow flow) {
  Utf8XmlElement textBox("v:textbox");
  textBox.Attr("inset", "0,0,0,0");
  if (flow == TextFlow::kTopToBottom) textBox.Attr("style", "layout-flow:vertical");
  if (flow == TextFlow::kBottomToTop) {
    textBox.Attr("style", "layout-flow:vertical;mso-layout-flow-alt:bottom-to-top");
  }
  return textBox;
}

std::string BoxXml(float left, float top, float width, float height, TextFlow flow,
                   const std::string& content) {
  const Utf8XmlElement shapeType = std::move(Utf8XmlElement("v:shapetype")
                                                 .Attr("id", "_x0000_t202")
                                                 .Attr("o:spt", "202")
                                                 .Attr("coordsize", "21600,21600")
                                                 .Attr("path", "m,l,21600r21600,l21600,xe"));
  const Utf8XmlElement shape = std::move(
      Utf8XmlElement("v:shape")
          .Attr("style", docx::PagePlacedStyle(left, top, width, height, docx::kInFrontOfText))
          .Attr("type", "#_x0000_t202")
          .Attr("filled", "f")
          .Attr("stroked", "f"));
  const Utf8XmlElement textBox = TextBox(flow);
  // Written from the outside in, so the content (a whole table, perhaps) is copied once.
  std::string xml;
  xml += "<w:pict>";
  shapeType.OpenTo(xml);
  Utf8XmlElement("v:stroke").Attr("joinstyle", "miter").EmptyTo(xml);
  Utf8XmlElement("v:path").Attr("gradientshapeok", "t").Attr("o:connecttype", "rect").EmptyTo(xml);
  shapeType.CloseTo(xml);
  shape.OpenTo(xml);
  // The box lets the text flow past it: its wrapping belongs to the shape.
  Utf8XmlElement("w10:wrap").Attr("type", "none").EmptyTo(xml);
  textBox.OpenTo(xml);
  xml += "<w:txbxContent>";
  AppendClosedBlockContent(xml, content);
  xml += "</w:txbxContent>";
  textBox.CloseTo(xml);
  shape.CloseTo(xml);
  xml += "</w:pict>";
  return xml;
}

// One paragraph holding one table: such an object keeps its width and grows by 1 percent.
bool HoldsOnlyATable(const nsPDFData::CTextLine& object) {
  if (object.children.size() != 1) return false;
  const auto* child = AsLine(*object.children.begin());
  if (child == nullptr || child->children.size() != 1) return false;
  return (*child->children.begin())->kind == nsPDFData::kTextTable;
}

// The table a box holds and nothing else; null when it holds more or no table.
const nsPDFData::CLogicTable* OnlyTable(const nsPDFData::CTextLine& object) {
  if (const auto* table = AsTable(&object)) return table;
  if (!HoldsOnlyATable(object)) return nullptr;
  return AsTable(*AsLine(*object.children.begin())->children.begin());
}

}  // namespace

std::string DocxPageMarkup::BuildTextBoxXml(const RectF& rect, const nsPDFData::CTextLine& object) {
  float width = rect.width * kTextBoxGrowth;
  float height = rect.height * kTextBoxGrowth;
  if (HoldsOnlyATable(object) || object.kind == nsPDFData::kTextTable) {
    width = rect.width;
    height = rect.height / 100 * kTableBoxHeightPercent;
  }
  // A table wider than Word takes goes in as bands of its columns, each in a box of its own
  // where its columns stand: side by side, as the table stood, where one box would cut off all
  // but its first band.
  if (const nsPDFData::CLogicTable* table = OnlyTable(object);
      table != nullptr && NeedsColumnBands(*table)) {
    std::string xml;
    for (const auto& band : SplitIntoColumnBands(*table)) {
      xml += BoxXml(rect.x + (band->rect.x - table->rect.x), rect.y, band->rect.width, height,
                    TextFlow::kHorizontal, BuildLogicTableXml(*band, TextHolder::kTextBox));
    }
    return xml;
  }
  std::string content;
  if (const auto* table = AsTable(&object)) {
    content = BuildLogicTableXml(*table, TextHolder::kTextBox);
  } else {
    content = BuildColumnXml(object, ColumnStart::kSameColumn, TextHolder::kTextBox);
  }
  return BoxXml(rect.x, rect.y, width, height, TextFlow::kHorizontal, content);
}

std::string DocxPageMarkup::BuildPlacedTextBoxXml(const RectF& box, const std::string& content) {
  return BoxXml(box.x, box.y, box.width, box.height, TextFlow::kHorizontal, content);
}

std::string DocxPageMarkup::BuildVerticalTextBoxXml(const CFloatItem& item) {
  const auto* object = AsLine(item.object.get());
  if (object == nullptr) return std::string();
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

std::string DocxPageMarkup::BuildVerticalBoxContentXml(const nsPDFData::CTextLine& object) {
  std::string xml;
  for (const nsPDFData::CTextBase* child : object.children) {
    if (const auto* paragraph = AsLine(child)) {
      xml += BuildVerticalBoxParagraphXml(*paragraph);
    }
  }
  return xml;
}
