#include "foundation/markup.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "foundation/text.h"

WString MakeSelfClosingTag(const WString& name) { return u"<" + name + u" />"; }

WString MakeAttribute(const WString& name, const WString& value) { return name + u"=\"" + value + u"\""; }

WString MakeIntAttribute(int value, const WString& name) { return MakeAttribute(name, IntToWString(10, value)); }

WString MakeIntAttribute(const WString& name, int value) { return MakeIntAttribute(value, name); }

bool FindSubstring(const WString& text, const WString& sought, std::size_t& position) {
  const std::size_t found = text.find(sought);
  if (found == WString::npos) return false;
  position = found;
  return true;
}

WString InsertBeforeMarker(const WString& text, const WString& insert, const WString& marker) {
  WString result = text;
  if (!InsertBeforeMarkerInPlace(result, insert, marker)) return WString();
  return result;
}

WString IntToHexUpper(int value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(value), 16);
  WString out;
  for (const char* p = digits; p != result.ptr; ++p) {
    const char c = *p;
    out.push_back(static_cast<WChar>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
  }
  return out;
}

WString XmlDeclaration() { return u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"; }

WString MakeElementPair(const WString& name) { return u"<" + name + u"></" + name + u">"; }

WString MakeEmptyElement(const WString& name) { return u"<" + name + u"/>"; }

WString MakeSpacedAttribute(const WString& name, const WString& value) { return u" " + MakeAttribute(name, value); }

bool InsertBeforeMarkerInPlace(WString& target, const WString& insert, const WString& marker) {
  std::size_t position = 0;
  if (!FindSubstring(target, marker, position)) return false;
  target.insert(position, insert);
  return true;
}

WString MakeElementWithAttributes(bool selfClosing, const WString& name, const WString& attributes) {
  WString out = u"<" + name + attributes;
  out += selfClosing ? WString(u"/>") : u"></" + name + u">";
  return out;
}

WString MakeElement1Attr(bool selfClosing, const WString& name, const WString& attrName, const WString& attrValue) {
  return MakeElementWithAttributes(selfClosing, name, MakeSpacedAttribute(attrName, attrValue));
}

WString MakeElement2Attrs(bool selfClosing, const WString& name, const WString& attrName1, const WString& attrValue1,
                          const WString& attrName2, const WString& attrValue2) {
  return MakeElementWithAttributes(
      selfClosing, name, MakeSpacedAttribute(attrName1, attrValue1) + MakeSpacedAttribute(attrName2, attrValue2));
}

WString MakeElement3Attrs(bool selfClosing, const WString& name, const WString& attrName1, const WString& attrValue1,
                          const WString& attrName2, const WString& attrValue2, const WString& attrName3,
                          const WString& attrValue3) {
  return MakeElementWithAttributes(selfClosing, name,
                                   MakeSpacedAttribute(attrName1, attrValue1) +
                                       MakeSpacedAttribute(attrName2, attrValue2) +
                                       MakeSpacedAttribute(attrName3, attrValue3));
}

WString MakeElementAttrArray(const WString* values, const WString* names, int count, bool selfClosing,
                             const WString& name) {
  WString attributes;
  if (values != nullptr && names != nullptr) {
    for (int i = 0; i < count; ++i) attributes += MakeSpacedAttribute(names[i], values[i]);
  }
  return MakeElementWithAttributes(selfClosing, name, attributes);
}

WString MakeElementAttrArray(bool selfClosing, const WString& name, int count, const WString* names,
                             const WString* values) {
  return MakeElementAttrArray(values, names, count, selfClosing, name);
}

WString MakeTextElement(const WString& name, const WString& text) {
  WString out = MakeElementPair(name);
  InsertBeforeMarkerInPlace(out, text, u"</");
  return out;
}

WString ColorComponentToHex(float component) {
  // NaN and values beyond int have no colour; they would make the conversion undefined.
  if (component == 0.0f || std::isnan(component)) return u"00";
  const double whole = std::trunc(static_cast<double>(component));
  int value = 0;
  if (whole >= 2147483647.0) value = 2147483647;
  else if (whole <= -2147483648.0) value = -2147483647 - 1;
  else value = static_cast<int>(whole);
  WString digits = IntToHexUpper(value);
  if (digits.size() == 1) digits.insert(digits.begin(), u'0');
  return digits;
}

WString RgbFloatToHex(float red, float green, float blue) {
  return ColorComponentToHex(red) + ColorComponentToHex(green) + ColorComponentToHex(blue);
}
