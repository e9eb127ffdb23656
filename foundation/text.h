#pragma once
// Numbers, colours and escaped text as every output file carries them, and text moved between
// UTF-16, UTF-8 and code page 936. Nothing here depends on or changes the process locale, so
// these may run on any thread at any time.
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/wstring.h"

// Twentieths of a point, nudged by 0.0001 away from zero before truncation: 0.35 gives 7.
// Values beyond the int range are clamped; NaN gives 0.
int PointsToTwips(float points);

// Narrow text from the runtime: valid UTF-8 is read as UTF-8, anything else as code page 936.
// out is cleared first; a null text, or one that neither encoding can read, leaves it empty.
void MbsToWString(const char* text, WString& out);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// UTF-8 <-> UTF-16. Malformed input becomes U+FFFD; the result ends at the first NUL.
// The out-parameter forms leave out unchanged when the input is empty.
void Utf8ToWide(const std::string& utf8, WString& out);
void WideToUtf8(WString text, std::string& out);
WString Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const WString& text);

// XML escapes of three forms. Text: & < > escaped, U+2022 written as the middle-dot reference,
// characters XML 1.0 forbids dropped; stops at the first NUL. Markup: as text, but the bullet
// passes unchanged. Attribute: as markup, plus " escaped.
//
// All three give UTF-8, the encoding every part is built in. The ToUtf8 forms take document
// text as UTF-16 and convert it while escaping, in one pass; the others take text that is
// UTF-8 already. What cannot be read as a character is dropped: a lone surrogate half, and any
// malformed UTF-8 sequence (an encoded surrogate among them).
std::string EscapeXmlTextToUtf8(std::u16string_view text);
std::string EscapeXmlMarkupToUtf8(std::u16string_view text);
std::string EscapeXmlAttributeToUtf8(std::u16string_view text);
// The markup and attribute forms of UTF-16 text appended to `out`, for markup built in one
// buffer.
void AppendEscapedXmlMarkupToUtf8(std::string& out, std::u16string_view text);
void AppendEscapedXmlAttributeToUtf8(std::string& out, std::u16string_view text);
std::string EscapeXmlText(std::string_view utf8);
std::string EscapeXmlMarkup(std::string_view utf8);
std::string EscapeXmlAttribute(std::string_view utf8);

// Radix 10 or 16 (lower-case digits), "-" before a negative value, no leading zeros.
WString IntToWString(int radix, int value);
void FormatIntRadix(WString& out, int value, int radix);
WString FormatIntRadix(int value, int radix);
// Three decimals, truncated, never rounded: 1.05f gives "1.049", -0.0004f gives "0.000".
WString FloatToWString(float value);
// IntToWString and FloatToWString as UTF-8.
std::string IntToUtf8(int radix, int value);
std::string FloatToUtf8(float value);
// Each component at least two lower-case hex digits; below 0 counts as 0, no upper clamp.
// UTF-16 unless asked for UTF-8 (RgbToHexLower<char>); exists for char16_t and char.
template <class Char = char16_t>
std::basic_string<Char> RgbToHexLower(int red, int green, int blue);

// Code page 936 bytes of `text` up to its first NUL; conversion stops at the first character
// that code page cannot hold.
void WideToCp936(const WString& text, std::string& out);
std::string WideToCp936(const WString& text);
// Narrow text in the user's encoding: UTF-8 when valid, else code page 936 (undecodable bytes
// become U+FFFD). Ends at the first NUL.
void AnsiToWide(const std::string& text, WString& out);
