/*
 * Resets a run's format to its defaults, or empties just its four font names.
 */
#include "model/char_format.h"

void InitCharFormat(CharFormat& format) { format = CharFormat{}; }

void FreeCharFormat(CharFormat& format) {
  WString().swap(format.fontName);
  WString().swap(format.fontFamily);
  WString().swap(format.fontAltName);
  WString().swap(format.sourceFontName);
}
