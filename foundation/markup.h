#pragma once
// Small builders for XML parts assembled as wide strings. Nothing here escapes: names, values
// and texts go in exactly as given, so document text must pass through EscapeXmlText or
// EscapeXmlAttribute (foundation/text.h) first.
#include <cstddef>

#include "foundation/wstring.h"

// "<name />", with a blank before the slash.
WString MakeSelfClosingTag(const WString& name);
// name="value", no leading blank.
WString MakeAttribute(const WString& name, const WString& value);
// name="123" in plain decimal whatever the locale.
WString MakeIntAttribute(int value, const WString& name);
WString MakeIntAttribute(const WString& name, int value);
// Case-sensitive search from the start; false when `sought` does not occur.
bool FindSubstring(const WString& text, const WString& sought, std::size_t& position);
// A copy of text with insert placed before the first marker; empty when the marker is absent.
WString InsertBeforeMarker(const WString& text, const WString& insert, const WString& marker);
// Upper-case hex without prefix or leading zeros; negatives as 32-bit two's complement.
WString IntToHexUpper(int value);

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?> with nothing after it.
WString XmlDeclaration();
// "<name></name>".
WString MakeElementPair(const WString& name);
// "<name/>", no blank before the slash.
WString MakeEmptyElement(const WString& name);
// ` name="value"`, with one leading blank.
WString MakeSpacedAttribute(const WString& name, const WString& value);
// Puts insert before the first marker in target; false and target unchanged when it is absent.
bool InsertBeforeMarkerInPlace(WString& target, const WString& insert, const WString& marker);
// "<name" + attributes, then "/>" or "></name>".
WString MakeElementWithAttributes(bool selfClosing, const WString& name, const WString& attributes);
WString MakeElement1Attr(bool selfClosing, const WString& name, const WString& attrName, const WString& attrValue);
WString MakeElement2Attrs(bool selfClosing, const WString& name, const WString& attrName1, const WString& attrValue1,
                          const WString& attrName2, const WString& attrValue2);
WString MakeElement3Attrs(bool selfClosing, const WString& name, const WString& attrName1, const WString& attrValue1,
                          const WString& attrName2, const WString& attrValue2, const WString& attrName3,
                          const WString& attrValue3);
// count attributes, pair i being names[i]="values[i]", in index order.
WString MakeElementAttrArray(const WString* values, const WString* names, int count, bool selfClosing,
                             const WString& name);
// The same with the flag and element name first and the names before the values.
WString MakeElementAttrArray(bool selfClosing, const WString& name, int count, const WString* names,
                             const WString* values);
// "<name>" + text + "</name>".
WString MakeTextElement(const WString& name, const WString& text);
// ColorComponentToHex of each component, in argument order (0..255 scale).
WString RgbFloatToHex(float red, float green, float blue);
// Two or more upper-case hex digits of the truncated component; no clamp (256 gives "100").
WString ColorComponentToHex(float component);
