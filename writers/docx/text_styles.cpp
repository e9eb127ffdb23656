#include "writers/docx/text_styles.h"

#include <tuple>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/run_markup.h"

namespace {

// Style ids and names are numbered after this prefix.
constexpr char16_t kStylePrefix[] = u"BodyText";

int TextLength(const nsPDFData::CTextWord& word) { return static_cast<int>(word.text.size()); }

}  // namespace

bool TextLook::operator<(const TextLook& other) const {
  return std::tie(font, halfPoints, color) < std::tie(other.font, other.halfPoints, other.color);
}

bool TextLook::operator==(const TextLook& other) const {
  return font == other.font && halfPoints == other.halfPoints && color == other.color;
}

TextLook LookOfWord(const nsPDFData::CTextWord& word) {
  TextLook look;
  EscapeXmlAttribute(look.font, word.format.fontFamily);
  look.halfPoints = RunHalfPoints(word.format.size);
  look.color = RunColorHex(word);
  return look;
}

bool DominantLook(const nsPDFData::CTextLine& paragraph, TextLook& look) {
  std::map<TextLook, int> counts;
  std::vector<TextLook> order;
  auto count = [&](const nsPDFData::CTextLine& line) {
    for (const nsPDFData::CTextBase* item : line.words) {
      const nsPDFData::CTextWord* word = nsPDFData::AsWord(item);
      if (word == nullptr) continue;
      TextLook wordLook = LookOfWord(*word);
      auto [it, added] = counts.emplace(wordLook, 0);
      if (added) order.push_back(std::move(wordLook));
      it->second += TextLength(*word);
    }
  };
  count(paragraph);
  for (const nsPDFData::CTextBase* child : paragraph.children) {
    if (const nsPDFData::CTextLine* line = nsPDFData::AsLine(child)) count(*line);
  }
  if (order.empty()) return false;
  const TextLook* best = &order.front();
  for (const TextLook& candidate : order) {
    if (counts[candidate] > counts[*best]) best = &candidate;
  }
  look = *best;
  return true;
}

const WString& DocxTextStyles::StyleOf(const TextLook& look) {
  auto [it, added] = ids_.emplace(look, WString());
  if (added) {
    it->second = kStylePrefix + docx::Dec(static_cast<int>(ids_.size()));
    order_.push_back(&it->first);
  }
  return it->second;
}

WString DocxTextStyles::StylesXml() const {
  WString xml;
  for (const TextLook* look : order_) {
    const WString& id = ids_.at(*look);
    const WString properties = RunFontsXml(look->font) +
                               XmlElement(u"w:color").Attr(u"w:val", look->color).Empty() +
                               XmlElement(u"w:sz").Attr(u"w:val", look->halfPoints).Empty() +
                               XmlElement(u"w:szCs").Attr(u"w:val", look->halfPoints).Empty();
    xml += XmlLine(1) + XmlElement(u"w:style")
                            .Attr(u"w:type", u"paragraph")
                            .Attr(u"w:customStyle", u"1")
                            .Attr(u"w:styleId", id)
                            .Wrap(XmlElement(u"w:name").Attr(u"w:val", id).Empty() +
                                  XmlElement(u"w:basedOn").Attr(u"w:val", u"Normal").Empty() +
                                  XmlElement(u"w:rPr").Wrap(properties));
  }
  return xml;
}

std::string DocxTextStyles::AddToStylesPart(const std::string& part) const {
  static const std::string kEnd = "</w:styles>";
  const std::size_t end = part.rfind(kEnd);
  if (empty() || end == std::string::npos) return part;
  return part.substr(0, end) + WideToUtf8(StylesXml()) + "\n" + part.substr(end);
}
