#pragma once
// Which characters belong to the scripts written without blanks between words (Chinese, Japanese):
// lines of such text run on without a blank, and a line may break between any two characters.

// A code unit of the scripts written without blanks between words: CJK radicals and punctuation,
// kana, Bopomofo, ideographs and Yi (U+2E80..U+A4CF), compatibility ideographs, the CJK
// punctuation forms, full-width and half-width forms, and the first half of a surrogate pair of
// the ideographic planes beyond U+20000. Hangul syllables are written with blanks; private-use
// characters (symbol faces), Arabic presentation forms and other characters beyond the basic
// plane (emoji, mathematical letters) are no CJK, and a line ending or starting with one takes
// a blank like any word.
bool IsCjkChar(char16_t c);
