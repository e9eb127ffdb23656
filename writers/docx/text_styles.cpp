#include "writers/docx/text_styles.h"

#include <tuple>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/run_markup.h"

namespace {

// Style ids and names are numbered after this prefix.
constexpr char kStylePrefix[] = "BodyText";

int TextLength(const nsPDFData::CTextWord& word) { return static_cast<int>(word.text.size()); }

// Whether LookOfWord gives the two words one look, told from their own fields without writing
// the look out: most words share the look of the word before them.
bool SameLook(const nsPDFData::CTextWord& a, const nsPDFData::CTextWord& b) {
  const auto channel = [](double value) { return static_cast<int>(255 * value); };
  return RunHalfPoints(a.format.size) == RunHalfPoints(b.format.size) &&
         channel(a.red) == channel(b.red) && channel(a.green) == channel(b.green) &&
         channel(a.blue) == channel(b.blue) && a.format.fontFamily == b.format.fontFamily;
}

}  // namespace

bool TextLook::operator<(const TextLook& other) const {
  return std::tie(font, halfPoints, color) < std::tie(other.font, other.halfPoints, other.color);
}

bool TextLook::operator==(const TextLook& other) const {
  return font == other.font && halfPoints == other.halfPoints && color == other.color;
}

TextLook LookOfWord(const nsPDFData::CTextWord& word) {
  TextLook look;
  look.font = EscapeXmlAttributeToUtf8(word.format.fontFamily);
  look.halfPoints = RunHalfPoints(word.format.size);
  look.color = RunColorHex(word);
  return look;
}

namespace {

// The paragraph's words, the bare line's own first, then those of each line, in order.
template <class Visit>
void ForEachWord(const nsPDFData::CTextLine& paragraph, Visit visit) {
  const auto words = [&](const nsPDFData::CTextLine& line) {
    for (const nsPDFData::CTextBase* item : line.words) {
      if (const nsPDFData::CTextWord* word = nsPDFData::AsWord(item)) visit(*word);
    }
  };
  words(paragraph);
  for (const nsPDFData::CTextBase* child : paragraph.children) {
    if (const nsPDFData::CTextLine* line = nsPDFData::AsLine(child)) words(*line);
  }
}

// The first word of a paragraph whose words all have one look; null when they have several
// looks or there are no words.
const nsPDFData::CTextWord* OnlyLookWord(const nsPDFData::CTextLine& paragraph) {
  const nsPDFData::CTextWord* first = nullptr;
  bool alike = true;
  ForEachWord(paragraph, [&](const nsPDFData::CTextWord& word) {
    if (first == nullptr)
      first = &word;
    else if (alike && !SameLook(*first, word))
      alike = false;
  });
  return alike ? first : nullptr;
}

}  // namespace

bool DominantLook(const nsPDFData::CTextLine& paragraph, TextLook& look) {
  // Most paragraphs are in one look, which then wins without counting.
  if (const nsPDFData::CTextWord* only = OnlyLookWord(paragraph)) {
    look = LookOfWord(*only);
    return true;
  }
  std::map<TextLook, int> counts;
  std::vector<TextLook> order;
  // The word counted last and its look's count (map nodes stay where they are).
  const nsPDFData::CTextWord* previous = nullptr;
  int* previousCount = nullptr;
  auto count = [&](const nsPDFData::CTextLine& line) {
    for (const nsPDFData::CTextBase* item : line.words) {
      const nsPDFData::CTextWord* word = nsPDFData::AsWord(item);
      if (word == nullptr) continue;
      if (previous == nullptr || !SameLook(*previous, *word)) {
        TextLook wordLook = LookOfWord(*word);
        auto [it, added] = counts.emplace(wordLook, 0);
        if (added) order.push_back(std::move(wordLook));
        previousCount = &it->second;
      }
      previous = word;
      *previousCount += TextLength(*word);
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

const std::string& DocxTextStyles::StyleOf(const TextLook& look) {
  auto [it, added] = ids_.emplace(look, std::string());
  if (added) {
    it->second = kStylePrefix + docx::Dec(static_cast<int>(ids_.size()));
    order_.push_back(&it->first);
  }
  return it->second;
}

std::string DocxTextStyles::StylesXml() const {
  std::string xml;
  for (const TextLook* look : order_) {
    const std::string& id = ids_.at(*look);
    const std::string properties = RunFontsXml(look->font) +
                                   Utf8XmlElement("w:color").Attr("w:val", look->color).Empty() +
                                   Utf8XmlElement("w:sz").Attr("w:val", look->halfPoints).Empty() +
                                   Utf8XmlElement("w:szCs").Attr("w:val", look->halfPoints).Empty();
    xml +=
        XmlLine<char>(1) + Utf8XmlElement("w:style")
                               .Attr("w:type", "paragraph")
                               .Attr("w:customStyle", "1")
                               .Attr("w:styleId", id)
                               .Wrap(Utf8XmlElement("w:name").Attr("w:val", id).Empty() +
                                     Utf8XmlElement("w:basedOn").Attr("w:val", "Normal").Empty() +
                                     Utf8XmlElement("w:rPr").Wrap(properties));
  }
  return xml;
}

std::string DocxTextStyles::AddToStylesPart(const std::string& part) const {
  static const std::string kEnd = "</w:styles>";
  const std::size_t end = part.rfind(kEnd);
  if (empty() || end == std::string::npos) return part;
  return part.substr(0, end) + StylesXml() + "\n" + part.substr(end);
}
