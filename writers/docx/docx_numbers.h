#pragma once
// Number forms of WordprocessingML and VML markup.
#include "foundation/text.h"
#include "foundation/wstring.h"

namespace docx {

// A decimal integer.
inline WString Dec(int value) { return IntToWString(10, value); }
// A length in points written as twips.
inline WString Twips(float points) { return IntToWString(10, PointsToTwips(points)); }
// For attributes that WordprocessingML declares unsigned (spacing before, column widths and
// gaps, page margins): a negative length is written as 0, which readers accept.
inline WString UnsignedTwips(float points) { return points > 0 ? Twips(points) : WString(u"0"); }
// A length in points written with three truncated decimals (VML styles add "pt").
inline WString Pt(float points) { return FloatToWString(points); }

}  // namespace docx
