#include "model/cjk_text.h"

bool IsCjkChar(char16_t c) {
  return (c >= 0x2E80 && c <= 0xA4CF) ||  // radicals, kana, Bopomofo, ideographs, Yi
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE10 && c <= 0xFE6F) ||  // vertical, compatibility and small punctuation
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width and half-width forms
         (c >= 0xD840 && c <= 0xD8BF);    // first halves of the ideographs beyond U+20000
}
