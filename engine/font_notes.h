#pragma once
// What decoding the glyph names of a font gave, kept for the whole document by the font's object
// number: pages usually share their font objects, and the names of each need working out once.
// Plain data, nothing of the library: a font the library drops and loads again gets the same
// characters written into it from its note.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

struct FontNote {
  bool decoded = false;  // some code got its character from the rules
  // Each code whose name is outside the standard list, with the character written for it (0
  // when no rule fits).
  std::vector<std::pair<std::uint8_t, std::uint16_t>> chars;
};

using FontNotes = std::unordered_map<int, FontNote>;
