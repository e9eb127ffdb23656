#pragma once
// Text from the PDF as RTF text. Every character the writer puts into the file is 7-bit ASCII:
// other characters become "\u" escapes with "?" as the fallback for readers without Unicode.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/wstring.h"

// Word text: backslash and braces escaped, a no-break space as a blank, every other character above
// U+007F as "\u" + its signed 16-bit value + "?". Stops at the first NUL; control characters other
// than tab become blanks.
std::string EscapeRtfText(const WString& text);
void AppendEscapedRtfText(std::string& out, const WString& text);
// A font-table name: as word text, and without ";", which would end the entry early.
std::string EscapeRtfFontName(const WString& name);
// A link target inside a HYPERLINK field instruction: it cannot end the field or its group.
// Backslash and braces are escaped; blanks, quotes and control characters are percent-encoded
// (the target is a URL); characters above U+007F become "\u" escapes.
std::string EscapeRtfLinkTarget(const WString& target);
// Appends `count` bytes as two lower-case hex digits each (a picture's data): written into the
// caller's buffer, room made once, one table lookup per digit.
void AppendRtfHex(std::string& out, const std::uint8_t* bytes, std::size_t count);
