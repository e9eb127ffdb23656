#pragma once
// Page-range texts such as "1,3-5,19": which pages of a document a conversion covers.
#include <vector>

#include "foundation/wstring.h"

// What the page-range edit does before the rule sees the text: drops every blank and turns the
// full-width comma into ",".
WString NormalizePageRangeText(const WString& text);

// Valid: empty, or `allPagesText`, or numbers joined by "," and "-" that strictly increase, lie
// in 1..pageCount, with at most one "-" between two commas. Anything else is invalid, however
// long or odd the text.
bool IsValidPageRange(const WString& text, int pageCount,
                      const WString& allPagesText = u"All Pages");

// The pages the text names, in order: 1..pageCount for an empty text or `allPagesText`, the
// listed pages for a valid text, and nothing for an invalid one (so the result never holds
// more than pageCount pages).
std::vector<int> ParsePageRange(const WString& text, int pageCount,
                                const WString& allPagesText = u"All Pages");
