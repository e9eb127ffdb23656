#include "foundation/markup.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "foundation/text.h"

WString IntToHexUpper(int value) {
  char digits[16];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(value), 16);
  WString out;
  for (const char* p = digits; p != result.ptr; ++p) {
    const char c = *p;
    out.push_back(static_cast<WChar>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
  }
  return out;
}

// Markup is built in one buffer per element: a document's worth of runs makes millions of
// these, so each piece is appended rather than concatenated through temporaries.
XmlElement& XmlElement::Attr(std::u16string_view name, std::u16string_view value) {
  attributes_.reserve(attributes_.size() + name.size() + value.size() + 4);
  attributes_ += u' ';
  attributes_ += name;
  attributes_ += u"=\"";
  attributes_ += value;
  attributes_ += u'"';
  return *this;
}

XmlElement& XmlElement::Attr(std::u16string_view name, int value) {
  return Attr(name, IntToWString(10, value));
}

XmlElement& XmlElement::Blank() {
  attributes_ += u' ';
  return *this;
}

WString XmlElement::Tag(std::u16string_view open, std::u16string_view close,
                        std::size_t extra) const {
  WString tag;
  tag.reserve(open.size() + name_.size() + attributes_.size() + close.size() + extra);
  tag += open;
  tag += name_;
  tag += attributes_;
  tag += close;
  return tag;
}

WString XmlElement::Empty() const { return Tag(u"<", u"/>"); }

WString XmlElement::EmptySpaced() const { return Tag(u"<", u" />"); }

WString XmlElement::Open() const { return Tag(u"<", u">"); }

WString XmlElement::Close() const {
  WString tag;
  tag.reserve(name_.size() + 3);
  tag += u"</";
  tag += name_;
  tag += u'>';
  return tag;
}

WString XmlElement::Wrap(std::u16string_view content) const {
  WString xml = Tag(u"<", u">", content.size() + name_.size() + 3);
  xml += content;
  xml += u"</";
  xml += name_;
  xml += u'>';
  return xml;
}

WString XmlLine(int depth) {
  WString line = u"\n";
  line.append(static_cast<std::size_t>(depth > 0 ? depth : 0), u'\t');
  return line;
}

WString XmlDeclaration() {
  return u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
}

WString ColorComponentToHex(float component) {
  // NaN and values beyond int have no colour; they would make the conversion undefined.
  if (component == 0.0f || std::isnan(component)) return u"00";
  const double whole = std::trunc(static_cast<double>(component));
  int value = 0;
  if (whole >= 2147483647.0)
    value = 2147483647;
  else if (whole <= -2147483648.0)
    value = -2147483647 - 1;
  else
    value = static_cast<int>(whole);
  WString digits = IntToHexUpper(value);
  if (digits.size() == 1) digits.insert(digits.begin(), u'0');
  return digits;
}

WString RgbFloatToHex(float red, float green, float blue) {
  return ColorComponentToHex(red) + ColorComponentToHex(green) + ColorComponentToHex(blue);
}
