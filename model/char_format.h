#pragma once
// The style of a run of text; also the cell font of the spreadsheet export.
#include <cstdint>

#include "model/geometry.h"
#include "foundation/wstring.h"

struct CharFormat {
  // The name written into the output: first the PDF font name, then the face the font manager chose.
  WString fontName;
  WString fontFamily;
  WString fontAltName;
  // PDF font name without its subset tag: the key of the page's font substitutions.
  WString sourceFontName;
  float size = 0;
  std::uint8_t bold = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  int underlineKind = 0;  // 1 single, 2 double, 3 single dashed
  double underlineRed = 0;
  double underlineGreen = 0;
  double underlineBlue = 0;
  double underlineAlpha = 0;
  std::uint8_t strike = 0;
  int strikeKind = 0;  // 1 single, 2 double

  // The underline colour as the writers read it (0..255).
  RgbColor underlineColor() const { return {underlineRed, underlineGreen, underlineBlue}; }
};

void InitCharFormat(CharFormat& format);
// Frees the four names; the other fields stay.
void FreeCharFormat(CharFormat& format);
