#pragma once
// Number forms of RTF text. RTF lengths are twips (twentieths of a point); the writer converts
// points in one of two ways, and every number it writes is a decimal integer, so nothing here
// depends on the process locale.
#include <string>
#include <string_view>

// How a length in points becomes twips.
enum class RtfTwipsRule {
  // PointsToTwips: nudged away from zero before truncation (pages converted from text).
  kNudged,
  // 20 x points truncated toward zero, nothing added (pages converted by recognition).
  kPlain,
};

// Truncated toward zero; clamped to the int range, NaN gives 0.
int TruncateToInt(double value);
// 20 x points truncated toward zero; clamped to the int range, NaN gives 0.
int PlainTwips(float points);
int RtfTwips(float points, RtfTwipsRule rule);
// The part of a twip (in points) lost when `points` x 20 is truncated: later spacings add it
// back. Not finite values lose nothing.
float LostTwipFraction(float points);
// A decimal integer, "-" before a negative value.
std::string RtfInt(int value);
void AppendRtfInt(std::string& out, int value);
// A control word and its number: "\li" and 360 give "\li360".
void AppendRtfControl(std::string& out, std::string_view word, int value);
// A character scale in whole percent, kept within what readers accept.
int ClampCharScale(float percent);
