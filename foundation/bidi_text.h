#pragma once
// Bidirectional text over the Unicode bidirectional algorithm (GNU FriBidi): the direction of a
// character, of a paragraph, and the logical order of text that a PDF shows in visual order.
#include <cstddef>
#include <string>
#include <vector>

enum class TextDirection { kLeftToRight, kRightToLeft };

// No character before the Hebrew block is of a right-to-left class, so the text of most pages is
// told without asking the library about each character (nor calling out of line for it).
inline constexpr char32_t kFirstRightToLeftCharacter = 0x0590;

// A letter of a right-to-left script at or after kFirstRightToLeftCharacter, by the library.
bool IsStrongRightToLeftFromHebrew(char32_t c);
// A letter of a right-to-left script (Hebrew, Arabic, Syriac, Thaana, ...).
inline bool IsStrongRightToLeft(char32_t c) {
  return c >= kFirstRightToLeftCharacter && IsStrongRightToLeftFromHebrew(c);
}
// A letter of a left-to-right script (Latin, Greek, Cyrillic, CJK, ...).
bool IsStrongLeftToRight(char32_t c);
// A mark set on the letter before it, taking no room of its own (an accent, a vowel sign above
// or below): the combining marks the algorithm gives no direction of their own.
bool IsNonSpacingMark(char32_t c);

// Right to left when the text's right-to-left letters outnumber its left-to-right ones.
TextDirection DominantDirection(const std::u32string& text);

// One character of text in logical order.
struct LogicalChar {
  std::size_t source = 0;    // its index in the visual text
  char32_t character = 0;    // the character, mirrored ("(" for ")") where it reads right to left
  bool rightToLeft = false;  // it stands in a right-to-left run
};

// The logical order of `visual`, text laid out left to right as it shows on the page (each
// right-to-left run reversed, numbers and Latin words inside it left to right), in a paragraph
// of the given direction. Every character of `visual` appears once in the result.
std::vector<LogicalChar> VisualToLogical(const std::u32string& visual, TextDirection paragraph);
