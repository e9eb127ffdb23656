#pragma once
// Character tests shared by the flow passes: which code units count as CJK, and whether the
// first characters of a line read like an enumeration ("1.", "(iii)", "b.", "2、").
#include <cstddef>

#include "foundation/wstring.h"
#include "model/cjk_text.h"

// How many leading characters of a line are collected to tell an enumeration from text.
constexpr std::size_t kListNumberLead = 8;

// `chars` holds the first characters of a line (at most kListNumberLead are ever collected);
// positions at or past `count` read as NUL.
bool LooksLikeListNumber(const WChar* chars, std::size_t count);
