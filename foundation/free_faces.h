#pragma once
// Free families common on Linux desktops (DejaVu, Noto, Source, Cantarell, ...). A document set
// in one keeps naming it, since the readers that open the output usually have it; where this
// machine lacks it, its text is measured with the installed stand-in of the same design.
#include "foundation/wstring.h"

// The design of a free family, by the Windows family whose installed stand-in measures it.
enum class FreeFaceDesign { kSerif, kSansSerif, kMonospaced };

struct FreeFace {
  const char16_t* family;
  FreeFaceDesign design;
};

// The family name without blanks, in lower case: PDF font names drop the blanks of a family name
// and producers differ in letter case ("NotoSansCJKjp" for "Noto Sans CJK JP").
WString FamilyKey(const WString& name);

// The free family whose key equals the name's; null when it is none of them.
const FreeFace* FindFreeFace(const WString& name);

// The Windows family (installed through its stand-in) that measures text of the design.
const char16_t* MeasuringFamilyOf(FreeFaceDesign design);
