#pragma once
// Builds the text of XML parts, element by element, exactly as told. Every writer makes its
// markup this way. Nothing here escapes: names, values and texts go in as given, so document
// text must pass through EscapeXmlText or EscapeXmlAttribute (foundation/text.h) first. Line
// breaks and indentation are the caller's choice (XmlLine), so that a part keeps the layout its
// readers have always been given.
//
//   XmlElement(u"w:sz").Attr(u"w:val", 21).EmptySpaced()      ->  <w:sz w:val="21" />
//   XmlLine(1) + XmlElement(u"w:p").Wrap(content)             ->  \n\t<w:p>content</w:p>
#include <string_view>
#include <utility>

#include "foundation/wstring.h"

class XmlElement {
 public:
  explicit XmlElement(WString name) : name_(std::move(name)) {}

  // ` name="value"`, after the attributes so far.
  XmlElement& Attr(std::u16string_view name, std::u16string_view value);
  // The value in plain decimal whatever the locale.
  XmlElement& Attr(std::u16string_view name, int value);
  // One more blank before the next attribute (some parts carry two after the element name).
  XmlElement& Blank();

  WString Empty() const;        // <name a="1"/>
  WString EmptySpaced() const;  // <name a="1" />
  WString Open() const;         // <name a="1">
  WString Close() const;        // </name>
  // <name a="1">content</name>
  WString Wrap(std::u16string_view content) const;

 private:
  // `open`, the name, the attributes and `close`, with room for `extra` more characters.
  WString Tag(std::u16string_view open, std::u16string_view close, std::size_t extra = 0) const;

  WString name_;
  WString attributes_;
};

// A line break followed by `depth` tabs: the indentation before an element on a line of its own.
WString XmlLine(int depth);

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?> with nothing after it.
WString XmlDeclaration();

// Upper-case hex without prefix or leading zeros; negatives as 32-bit two's complement.
WString IntToHexUpper(int value);
// ColorComponentToHex of each component, in argument order (0..255 scale).
WString RgbFloatToHex(float red, float green, float blue);
// Two or more upper-case hex digits of the truncated component; no clamp (256 gives "100").
WString ColorComponentToHex(float component);
