#pragma once
// Which characters the five candidate CJK faces can show, judged by each face's Windows code
// page rather than by the Linux font standing in for it.
#include <vector>

#include "foundation/wstring.h"

// The Korean candidate: "Malgun Gothic" when installed, else "Batang".
WString ChooseKoreanFace(const std::vector<WString>& installedFamilies);

// Number of UTF-16 units of `text` that `faceName` can show: "宋体" code page 936 (GBK),
// "Microsoft JhengHei" 950 (Big5), "MS Gothic" 932 (Shift-JIS), "Malgun Gothic" and "Batang" 949
// (UHC), "Arial Unicode MS" every BMP character outside surrogates and private use. Any other face,
// or an empty text, gives 0. Matches the font manager's CoverageCallback.
unsigned CodePageCoverage(const WString& text, const WString& faceName);
