#pragma once
// The font set-up a conversion gives its document processor, shared with the tools that run pages
// as a conversion does.
#include <vector>

#include "foundation/wstring.h"

class CDocProcessor;

// Hands the processor the installed font families, the Korean face chosen from them, the
// code-page coverage of the CJK faces and the text measure.
void PrepareProcessorFonts(CDocProcessor& processor, const std::vector<WString>& installedFamilies);
