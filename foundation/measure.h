#pragma once
// Text measuring for layout and writers: width and line height of a run of text in points.
#include "foundation/wstring.h"

// (text, font family, size in points, bold, italic, out width, out line height) -> true.
// Only the text before its first NUL is measured.
using TextMeasureCallback = bool (*)(const WString& text, const WString& fontName, float size,
                                     bool bold, bool italic, float& width, float& height);

// Where a measured line height comes from.
enum class LineHeightRule {
  kFontMetrics,          // the face's own line spacing, or the fixed factor of its family
  kFixedMultipleOfSize,  // 1.2 x the size whatever the font, as slide text boxes set lines
};

// Measures with the installed face of the family (no fallback font, trailing blanks counted),
// then applies the fixed line-height factors of the CJK and Unicode families. A family that is
// not installed, or a width or height that comes out not positive, gives `size`. Always returns
// true.
bool MeasureText(const WString& text, const WString& fontName, float size, bool bold, bool italic,
                 float& width, float& height);

// As MeasureText, but every line height is 1.2 x the size (LineHeightRule::kFixedMultipleOfSize).
bool MeasureTextWithFixedLineHeights(const WString& text, const WString& fontName, float size,
                                     bool bold, bool italic, float& width, float& height);

// As MeasureText and MeasureTextWithFixedLineHeights, but the width is the text's as a reader
// asked to kern sets it: shaped with the face's pair kerning (blanks included) and ligatures.
bool MeasureShapedText(const WString& text, const WString& fontName, float size, bool bold,
                       bool italic, float& width, float& height);
bool MeasureShapedTextWithFixedLineHeights(const WString& text, const WString& fontName, float size,
                                           bool bold, bool italic, float& width, float& height);

// The shaped counterpart of one of the measuring functions above; null for any other function
// (one that has no shaped widths to give).
TextMeasureCallback ShapedMeasureOf(TextMeasureCallback callback);

// For text measured by MeasureText: the share of a single line's extra height (the line
// spacing beyond the box a PDF viewer draws round the glyphs) that readers set above the text.
// False where the face places text as that box does, or is not installed.
bool TextRiseShare(const WString& fontName, bool bold, bool italic, float& share);

// For text measured by MeasureText: the share of its line height that lies above the baseline
// (any line gap included). False where the family's lines are set by a fixed factor of the size,
// or it is not installed.
bool TextAscentShare(const WString& fontName, bool bold, bool italic, float& share);

// The measuring function of a line-height rule.
TextMeasureCallback MeasureTextFor(LineHeightRule rule);
