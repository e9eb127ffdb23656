#pragma once
// Figures as documents print them in tables and columns: digits with at most a sign, a currency
// sign, grouping and decimal marks, brackets and a percent sign.
#include "foundation/wstring.h"

// Whether the text is such a figure ("1,234.5", "-8.9%", "(42)", "$3.50").
bool IsFigureText(const WString& text);
