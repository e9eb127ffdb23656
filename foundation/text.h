#pragma once
// Numbers, colours and escaped text as every output file carries them, and text moved between
// UTF-16, UTF-8 and code page 936. Nothing here depends on the process locale.
#include <cstddef>
#include <string>

#include "foundation/wstring.h"

// Twentieths of a point, nudged by 0.0001 away from zero before truncation.
int PointsToTwips(float points);

// Narrow text from the runtime: valid UTF-8 is read as UTF-8, anything else as code page 936.
void MbsToWString(const char* text, WString& out);
// Narrows `text` into `buffer` (UTF-8). -1 no text, 0 converted, else the size needed.
int WcsToMbsBuffer(const WChar* text, char* buffer, std::size_t size);

void Utf8ToWide(const std::string& utf8, WString& out);
void WideToUtf8(WString text, std::string& out);
WString Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const WString& text);

// XML element text: & < > escaped, U+2022 written as the middle-dot reference, characters XML 1.0
// forbids dropped; stops at the first NUL.
void EscapeXmlText(WString& out, const WString& text);
// As EscapeXmlText, but the bullet passes unchanged.
void EscapeXmlMarkup(WString& out, const WString& text);
// For attribute values: as EscapeXmlMarkup, plus " escaped.
void EscapeXmlAttribute(WString& out, const WString& text);

WString IntToWString(int radix, int value);
void FormatIntRadix(WString& out, int value, int radix);
// Three decimals, truncated, never rounded: 1.05f gives "1.049".
WString FloatToWString(float value);
WString RgbToHexLower(int red, int green, int blue);

void WideToCp936(const WString& text, std::string& out);
// Narrow text in the user's encoding: UTF-8 when valid, else code page 936.
void AnsiToWide(const std::string& text, WString& out);
