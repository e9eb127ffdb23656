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

XmlElement& XmlElement::Attr(const WString& name, const WString& value) {
  attributes_ += u" " + name + u"=\"" + value + u"\"";
  return *this;
}

XmlElement& XmlElement::Attr(const WString& name, int value) {
  return Attr(name, IntToWString(10, value));
}

XmlElement& XmlElement::Blank() {
  attributes_ += u' ';
  return *this;
}

WString XmlElement::Empty() const { return u"<" + name_ + attributes_ + u"/>"; }

WString XmlElement::EmptySpaced() const { return u"<" + name_ + attributes_ + u" />"; }

WString XmlElement::Open() const { return u"<" + name_ + attributes_ + u">"; }

WString XmlElement::Close() const { return u"</" + name_ + u">"; }

WString XmlElement::Wrap(const WString& content) const { return Open() + content + Close(); }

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
