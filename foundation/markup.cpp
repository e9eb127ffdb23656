// Markup building for both character types. Every fixed piece (brackets, the declaration, hex
// digits) is ASCII, appended code unit by code unit into strings of either type, so the UTF-8
// and UTF-16 forms give the same characters.
#include "foundation/markup.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// ASCII text as a string of either character type.
template <class Char>
std::basic_string<Char> FromAscii(std::string_view ascii) {
  // Each char is converted to one Char, which is right for ASCII only: a UTF-8 sequence would
  // become several unrelated UTF-16 units.
  return std::basic_string<Char>(ascii.begin(), ascii.end());
}

// Upper-case hex digits of the value, without prefix, added to the end of `out`.
template <class Char>
void AppendHexUpper(std::basic_string<Char>& out, int value) {
  // A 32-bit value needs at most 8 hex digits, so the conversion cannot run out of room.
  char digits[16];
  // The unsigned cast writes a negative value as its two's complement, -1 as FFFFFFFF, where a
  // signed conversion would give a minus sign.
  const auto result =
      std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(value), 16);
  for (const char* p = digits; p != result.ptr; ++p) {
    const char c = *p;
    out.push_back(static_cast<Char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
  }
}

// ColorComponentToHex, added to the end of `out`: NaN and values beyond int have no colour;
// they would make the conversion undefined.
template <class Char>
void AppendColorComponentHex(std::basic_string<Char>& out, float component) {
  // The comparison holds for negative zero too.
  if (component == 0.0f || std::isnan(component)) {
    out.append(2, Char('0'));
    return;
  }
  // The fraction is cut towards zero, so 254.9 counts as 254 and 0.5 as 0. A double holds both int
  // limits exactly, which float does not for the upper one, so the comparisons below are exact;
  // infinities end at the limits.
  const double whole = std::trunc(static_cast<double>(component));
  int value = 0;
  if (whole >= 2147483647.0)
    value = 2147483647;
  else if (whole <= -2147483648.0)
    value = -2147483647 - 1;
  else
    value = static_cast<int>(whole);
  const std::size_t start = out.size();
  AppendHexUpper(out, value);
  // Only a single digit is padded: 10 gives "A", then "0A". Components run from 0 to 255; 256
  // would give three digits, "100", and -1 eight. Counting from `start` leaves what `out` held
  // before out of the test.
  if (out.size() - start == 1)
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), Char('0'));
}

}  // namespace

// No padding here, unlike the colour functions: 10 gives "A" and 0 gives "0".
template <class Char>
std::basic_string<Char> IntToHexUpper(int value) {
  std::basic_string<Char> out;
  AppendHexUpper(out, value);
  return out;
}

// Markup is built in one buffer per element: a document's worth of runs makes millions of
// these, so each piece is appended rather than concatenated through temporaries.
template <class Char>
BasicXmlElement<Char>& BasicXmlElement<Char>::Attr(View name, View value) {
  // The 4 is the leading blank, the equals sign and the two quotes. The value goes in as it
  // stands, so the caller must have escaped it; a name given twice is written twice.
  attributes_.reserve(attributes_.size() + name.size() + value.size() + 4);
  attributes_ += Char(' ');
  attributes_ += name;
  attributes_ += Char('=');
  attributes_ += Char('"');
  attributes_ += value;
  attributes_ += Char('"');
  return *this;
}

template <class Char>
BasicXmlElement<Char>& BasicXmlElement<Char>::Attr(View name, int value) {
  // Room for the longest int, "-2147483648", at 11 characters.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const String text(digits, result.ptr);
  return Attr(name, text);
}

// Adds a blank of its own to the attribute text; an Attr that follows still writes its leading
// blank, so two stand there.
template <class Char>
BasicXmlElement<Char>& BasicXmlElement<Char>::Blank() {
  attributes_ += Char(' ');
  return *this;
}

// `extra` only reserves room for what the caller will append after the tag; it adds nothing to the
// text.
template <class Char>
typename BasicXmlElement<Char>::String BasicXmlElement<Char>::Tag(View open, View close,
                                                                  std::size_t extra) const {
  String tag;
  tag.reserve(open.size() + name_.size() + attributes_.size() + close.size() + extra);
  tag += open;
  tag += name_;
  tag += attributes_;
  tag += close;
  return tag;
}

// As Tag, but straight into the caller's buffer, which saves a temporary string for each tag.
template <class Char>
void BasicXmlElement<Char>::TagTo(String& out, View open, View close) const {
  out += open;
  out += name_;
  out += attributes_;
  out += close;
}

namespace {

// The brackets around tags, for each character type an element is built in.
template <class Char>
struct Brackets;
// The primary template has no definition, so building tags for another character type needs a
// specialisation here first.
template <>
struct Brackets<char> {
  static constexpr std::string_view kOpen = "<", kEnd = ">", kEmpty = "/>", kEmptySpaced = " />",
                                    kClose = "</";
};

}  // namespace

template <class Char>
typename BasicXmlElement<Char>::String BasicXmlElement<Char>::Empty() const {
  return Tag(Brackets<Char>::kOpen, Brackets<Char>::kEmpty);
}

template <class Char>
typename BasicXmlElement<Char>::String BasicXmlElement<Char>::EmptySpaced() const {
  return Tag(Brackets<Char>::kOpen, Brackets<Char>::kEmptySpaced);
}

template <class Char>
typename BasicXmlElement<Char>::String BasicXmlElement<Char>::Open() const {
  return Tag(Brackets<Char>::kOpen, Brackets<Char>::kEnd);
}

// A closing tag carries no attributes; the 3 counts "</" and ">".
template <class Char>
typename BasicXmlElement<Char>::String BasicXmlElement<Char>::Close() const {
  String tag;
  tag.reserve(name_.size() + 3);
  tag += Brackets<Char>::kClose;
  tag += name_;
  tag += Char('>');
  return tag;
}

template <class Char>
typename BasicXmlElement<Char>::String BasicXmlElement<Char>::Wrap(View content) const {
  // The extra room covers the content and the closing tag, so the string is allocated at most
  // once: for name "b" and content "x", 3 for "<b>" plus 5 makes the 8 of "<b>x</b>". The content
  // is not escaped, so it may itself be markup.
  String xml = Tag(Brackets<Char>::kOpen, Brackets<Char>::kEnd, content.size() + name_.size() + 3);
  xml += content;
  xml += Brackets<Char>::kClose;
  xml += name_;
  xml += Char('>');
  return xml;
}

template <class Char>
void BasicXmlElement<Char>::EmptyTo(String& out) const {
  TagTo(out, Brackets<Char>::kOpen, Brackets<Char>::kEmpty);
}

template <class Char>
void BasicXmlElement<Char>::OpenTo(String& out) const {
  TagTo(out, Brackets<Char>::kOpen, Brackets<Char>::kEnd);
}

// Uses the name alone, so it pairs with OpenTo whatever attributes the element has.
template <class Char>
void BasicXmlElement<Char>::CloseTo(String& out) const {
  out += Brackets<Char>::kClose;
  out += name_;
  out += Char('>');
}

template <class Char>
void AppendXmlLine(std::basic_string<Char>& out, int depth) {
  out += Char('\n');
  // A negative depth counts as 0; cast directly to an unsigned size it would ask for an enormous
  // run of tabs.
  out.append(static_cast<std::size_t>(depth > 0 ? depth : 0), Char('\t'));
}

// The line break comes before the tabs, so the result goes in front of an element: depth 2 gives a
// newline and two tabs.
template <class Char>
std::basic_string<Char> XmlLine(int depth) {
  std::basic_string<Char> line(1, Char('\n'));
  line.append(static_cast<std::size_t>(depth > 0 ? depth : 0), Char('\t'));
  return line;
}

// The text names UTF-8 even in the UTF-16 form, so such a string must be converted to UTF-8 when
// written out. No line break follows it.
template <class Char>
std::basic_string<Char> XmlDeclaration() {
  return FromAscii<Char>("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
}

template <class Char>
std::basic_string<Char> ColorComponentToHex(float component) {
  std::basic_string<Char> digits;
  AppendColorComponentHex(digits, component);
  return digits;
}

// Red, green, blue order without a leading "#": 255, 128, 0 gives "FF8000".
template <class Char>
std::basic_string<Char> RgbFloatToHex(float red, float green, float blue) {
  std::basic_string<Char> out;
  AppendColorComponentHex(out, red);
  AppendColorComponentHex(out, green);
  AppendColorComponentHex(out, blue);
  return out;
}

// Same digits as RgbFloatToHex, added to markup already in `out` without a temporary string.
void AppendRgbFloatHex(std::string& out, float red, float green, float blue) {
  AppendColorComponentHex(out, red);
  AppendColorComponentHex(out, green);
  AppendColorComponentHex(out, blue);
}

// The template bodies are in this source file, so other files can link only to the forms
// instantiated here. The element class exists for char alone, the free functions for both
// character types; a new use with another type needs its line added.
template class BasicXmlElement<char>;
template std::u16string XmlLine<char16_t>(int);
template std::string XmlLine<char>(int);
template void AppendXmlLine<char16_t>(std::u16string&, int);
template void AppendXmlLine<char>(std::string&, int);
template std::u16string XmlDeclaration<char16_t>();
template std::string XmlDeclaration<char>();
template std::u16string IntToHexUpper<char16_t>(int);
template std::string IntToHexUpper<char>(int);
template std::u16string RgbFloatToHex<char16_t>(float, float, float);
template std::string RgbFloatToHex<char>(float, float, float);
template std::u16string ColorComponentToHex<char16_t>(float);
template std::string ColorComponentToHex<char>(float);
