#pragma once
// A choice of the font mapping shared by the word pass and the font manager.

// Whether mapping a word's font counts the CJK characters of its text towards the page's
// fallback face (a conversion does; a preview leaves the counts alone).
enum class FontCoverage { kLeave, kCount };
