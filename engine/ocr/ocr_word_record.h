#pragma once
// What the recogniser reports of one word, in plain types: it crosses from the recogniser's module
// into the engine.
#include <string>

// One recognised word as the recogniser reports it, with where it stands in its layout.
struct OcrWordRecord {
  std::string text;  // UTF-8, the symbols' texts joined
  // Box in picture pixels.
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  std::string fontName;  // empty when the recogniser names none
  int pointSize = 0;     // points: the recogniser is told the picture's real resolution
  bool italic = false;
  float confidence = 100;  // the recogniser's confidence in the word, 0..100
  // Where the word's text line has its baseline below the word's middle, in picture pixels;
  // negative when the recogniser gave the line none.
  float baseline = -1;
  // The word opens or closes a recogniser block, paragraph or text line.
  bool blockStart = false;
  bool paragraphStart = false;
  bool lineStart = false;
  bool lineEnd = false;
  bool paragraphEnd = false;
  bool blockEnd = false;
};

// Whether a recognised word's text is blanks only (or nothing): a gap the recogniser reported
// as a word, which holds no text.
inline bool IsBlankWordText(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}
