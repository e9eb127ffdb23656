#pragma once
// Text measuring for layout and writers: width and line height of a run of text in points.
#include <atomic>

#include "foundation/wstring.h"

// (text, font family, size in points, bold, italic, out width, out line height) -> true.
// Only the text before its first NUL is measured.
using TextMeasureCallback = bool (*)(const WString& text, const WString& fontName, float size,
                                     bool bold, bool italic, float& width, float& height);

// Set while a PowerPoint job runs: every line height becomes 1.2 x the size, which the slide
// layout relies on. Only MeasureText reads it.
extern std::atomic<bool> PowerPointLineHeight;

// Measures with the installed face of the family (no fallback font, trailing blanks counted),
// then applies the fixed line-height factors of the CJK and Unicode families and the
// PowerPoint rule. A family that is not installed, or a width or height that comes out not
// positive, gives `size`. Always returns true.
bool MeasureText(const WString& text, const WString& fontName, float size, bool bold, bool italic,
                 float& width, float& height);

// As MeasureText, but ignoring PowerPointLineHeight: for the table detection thread and for
// sizing dialog controls, which are never part of a PowerPoint job.
bool MeasureTextIgnoringPowerPoint(const WString& text, const WString& fontName, float size,
                                   bool bold, bool italic, float& width, float& height);
