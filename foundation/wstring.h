#pragma once
// The program's own text: UTF-16 code units. Narrow text is UTF-8 in std::string.
#include <string>

using WString = std::u16string;
using WChar = char16_t;
