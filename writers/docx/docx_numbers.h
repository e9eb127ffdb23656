#pragma once
// Number forms of WordprocessingML and VML markup.
#include "foundation/text.h"
#include "foundation/wstring.h"

namespace docx {

// A decimal integer.
inline std::string Dec(int value) { return IntToUtf8(10, value); }
// A length in points written as twips.
inline std::string Twips(float points) { return IntToUtf8(10, PointsToTwips(points)); }
// For attributes that WordprocessingML declares unsigned (spacing before, column widths and
// gaps, page margins): a negative length is written as 0, which readers accept.
inline std::string UnsignedTwips(float points) {
  return points > 0 ? Twips(points) : std::string("0");
}
// A length in points written with three truncated decimals (VML styles add "pt").
inline std::string Pt(float points) { return FloatToUtf8(points); }

}  // namespace docx
