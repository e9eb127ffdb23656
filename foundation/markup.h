#pragma once
// Builds the text of XML parts, element by element, exactly as told. Every writer makes its
// markup this way. Nothing here escapes: names, values and texts go in as given, so document
// text must pass through EscapeXmlText or EscapeXmlAttribute, or their ToUtf8 forms for UTF-16
// text (foundation/text.h), first. Line
// breaks and indentation are the caller's choice (XmlLine), so that a part keeps the layout its
// readers have always been given.
//
// The builder makes UTF-8 (Utf8XmlElement over std::string), which every writer builds its parts
// in because it is what a part is written as. The helpers below it come in UTF-16 as well.
//
//   Utf8XmlElement("w:sz").Attr("w:val", 21).EmptySpaced()    ->  <w:sz w:val="21" />
//   XmlLine<char>(1) + Utf8XmlElement("w:p").Wrap(content)    ->  \n\t<w:p>content</w:p>
//   Utf8XmlElement("v").Wrap("42")                            ->  <v>42</v>
//   XmlLine<char>(1)                                          ->  "\n\t"
//
// Large parts are written from the outside in: OpenTo, the content appended straight after it,
// then CloseTo, all into one buffer, so content is never copied once more for every element it
// sits in (as Wrap does). These suit an element made once and written around content; a tag
// written once, with no element kept, goes straight onto the buffer with AppendXmlTag
// (foundation/xml_append.h).
#include <string>
#include <string_view>
#include <utility>

#include "foundation/wstring.h"

template <class Char>
class BasicXmlElement {
 public:
  using String = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;

  explicit BasicXmlElement(String name) : name_(std::move(name)) {}

  // ` name="value"`, after the attributes so far.
  BasicXmlElement& Attr(View name, View value);
  // The value in plain decimal whatever the locale.
  BasicXmlElement& Attr(View name, int value);
  // One more blank before the next attribute (some parts carry two after the element name).
  BasicXmlElement& Blank();

  String Empty() const;        // <name a="1"/>
  String EmptySpaced() const;  // <name a="1" />
  String Open() const;         // <name a="1">
  String Close() const;        // </name>
  // <name a="1">content</name>
  String Wrap(View content) const;

  // The same tags, added to the end of `out`.
  void EmptyTo(String& out) const;
  void OpenTo(String& out) const;
  void CloseTo(String& out) const;

 private:
  // `open`, the name, the attributes and `close`, with room for `extra` more characters.
  String Tag(View open, View close, std::size_t extra = 0) const;
  void TagTo(String& out, View open, View close) const;

  String name_;
  String attributes_;
};

using Utf8XmlElement = BasicXmlElement<char>;

// The helpers below answer in UTF-16 unless asked for another character type (XmlLine<char>).

// A line break followed by `depth` tabs: the indentation before an element on a line of its own.
template <class Char = char16_t>
std::basic_string<Char> XmlLine(int depth);

// XmlLine(depth), added to the end of `out`.
template <class Char>
void AppendXmlLine(std::basic_string<Char>& out, int depth);

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?> with nothing after it.
template <class Char = char16_t>
std::basic_string<Char> XmlDeclaration();

// Upper-case hex without prefix or leading zeros; negatives as 32-bit two's complement.
template <class Char = char16_t>
std::basic_string<Char> IntToHexUpper(int value);
// ColorComponentToHex of each component, in argument order (0..255 scale).
template <class Char = char16_t>
std::basic_string<Char> RgbFloatToHex(float red, float green, float blue);
// RgbFloatToHex, added to the end of `out`.
void AppendRgbFloatHex(std::string& out, float red, float green, float blue);
// Two or more upper-case hex digits of the truncated component; no clamp (256 gives "100").
template <class Char = char16_t>
std::basic_string<Char> ColorComponentToHex(float component);
// (Each of these exists for char16_t and char.)
