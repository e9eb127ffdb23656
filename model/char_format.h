#pragma once
// The style of a run of text: the font the writers name, its size and emphasis, and the lines
// drawn under or through it. The spreadsheet export uses it as a cell's font too.
#include <cstdint>

#include "model/font_name.h"
#include "model/geometry.h"

// How a run is underlined; the table passes find the lines among the page's drawings.
enum UnderlineKind : int {
  kUnderlineNone = 0,
  kUnderlineSingle = 1,
  kUnderlineDouble = 2,
  kUnderlineDashed = 3,
};

// Where the face a run names came from, which tells the line fitting whether its widths are the
// document's own.
enum class FaceOrigin : std::uint8_t {
  // A family the font-name table gives for the document's font (or a face set from outside).
  kNameTable = 0,
  // The document's own family (or a metric twin of it): it measures as the document painted it.
  kDocument = 1,
  // A stand-in chosen by the kind of a font the output cannot name: its widths are its own.
  kStandIn = 2,
};

// The kind of design a face has; the writers name similar faces and classes from it so that a
// reader lacking the face picks a like one.
enum class FaceClass : std::uint8_t { kSerif, kSansSerif, kMonospaced };

// How a run is struck through.
enum StrikeKind : int {
  kStrikeNone = 0,
  kStrikeSingle = 1,
  kStrikeDouble = 2,
};

struct CharFormat {
  // The name written into the output: first the PDF font name, then the face the font manager
  // chose. Names are shared by the copies of a format.
  FontName fontName;
  FontName fontFamily;
  FontName fontAltName;
  // PDF font name without its subset tag: the key of the page's font substitutions.
  FontName sourceFontName;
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
  // Where the face came from: the line fitting leaves the document's own faces at their natural
  // width and fits stand-ins only when they measure far from the document's width.
  FaceOrigin faceOrigin = FaceOrigin::kNameTable;
  // The design of the document's own face (set with FaceOrigin::kDocument).
  FaceClass faceClass = FaceClass::kSerif;

  // The underline colour as the writers read it (0..255).
  RgbColor underlineColor() const { return {underlineRed, underlineGreen, underlineBlue}; }
};
