#pragma once
// The style of a run of text: the font the writers name, its size and emphasis, and the lines
// drawn under or through it. The spreadsheet export uses it as a cell's font too.
#include <cstdint>

#include "foundation/wstring.h"
#include "model/geometry.h"

// How a run is underlined; the table passes find the lines among the page's drawings.
enum UnderlineKind : int {
  kUnderlineNone = 0,
  kUnderlineSingle = 1,
  kUnderlineDouble = 2,
  kUnderlineDashed = 3,
};

// How a run is struck through.
enum StrikeKind : int {
  kStrikeNone = 0,
  kStrikeSingle = 1,
  kStrikeDouble = 2,
};

struct CharFormat {
  // The name written into the output: first the PDF font name, then the face the font manager
  // chose.
  WString fontName;
  WString fontFamily;
  WString fontAltName;
  // PDF font name without its subset tag: the key of the page's font substitutions.
  WString sourceFontName;
  float size = 0;
  std::uint8_t bold = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  UnderlineKind underlineKind = kUnderlineNone;
  double underlineRed = 0;
  double underlineGreen = 0;
  double underlineBlue = 0;
  double underlineAlpha = 0;
  std::uint8_t strike = 0;
  StrikeKind strikeKind = kStrikeNone;
  // 1 when the face is a stand-in the font manager chose by the kind of an unknown font: its
  // widths are not the document font's, so the line fitting does not stretch its letters.
  std::uint8_t standIn = 0;

  // The underline colour as the writers read it (0..255).
  RgbColor underlineColor() const { return {underlineRed, underlineGreen, underlineBlue}; }
};
