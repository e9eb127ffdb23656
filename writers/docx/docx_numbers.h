#pragma once
// Number forms of WordprocessingML and VML markup.
#include "foundation/text.h"
#include "foundation/wstring.h"

namespace docx {

// A decimal integer.
inline WString Dec(int value) { return IntToWString(10, value); }
// A length in points written as twips.
inline WString Twips(float points) { return IntToWString(10, PointsToTwips(points)); }
// A length in points written with three truncated decimals (VML styles add "pt").
inline WString Pt(float points) { return FloatToWString(points); }

}  // namespace docx
