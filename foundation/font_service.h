#pragma once
// Installed fonts through fontconfig and FreeType: resolves Windows family names (directly or
// through a table of metric-compatible stand-ins), lists the families, and measures advance
// widths (plain, or shaped as kerning readers set text) and line spacing. One process-wide
// instance, safe to call from any thread.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/wstring.h"

// Width of a text and the family's line spacing, in points.
struct FontMetrics {
  float width = 0;
  float lineSpacing = 0;
};

class FontService {
 public:
  static FontService& Instance();

  FontService();
  ~FontService();
  FontService(const FontService&) = delete;
  FontService& operator=(const FontService&) = delete;

  // Measures `text` (up to its first NUL) at an em size of `size`: the sum of the glyph
  // advances (no kerning, no fallback font, trailing blanks included) and the line spacing.
  // A style the family has no face for is measured with its nearest face, as a synthesised
  // style would be drawn. False when the family is not installed.
  bool Measure(const WString& text, const WString& family, float size, bool bold, bool italic,
               FontMetrics& out);
  // As Measure, but the width is the text's as a shaping reader sets it when asked to kern:
  // the face's pair kerning (blanks included) and standard ligatures applied.
  bool MeasureShaped(const WString& text, const WString& family, float size, bool bold, bool italic,
                     FontMetrics& out);

  // The share of a single line's extra height (its line spacing beyond the glyph box of the
  // horizontal header's ascent and descent) that readers set above the text. False, and -1,
  // where the face's readers place text as that box does, or the family is not installed.
  bool RiseShare(const WString& family, bool bold, bool italic, float& share);

  // The share of the family's line spacing that lies above the baseline, any line gap included
  // (the descent of the metrics the spacing is taken from lies below it). False, and -1, where
  // the family is not installed.
  bool AscentShare(const WString& family, bool bold, bool italic, float& share);

  // The face's ascender and descender as shares of its em (the descender negative), as a PDF
  // viewer boxes its glyphs. False where the family is not installed.
  bool BoxShares(const WString& family, bool bold, bool italic, float& ascender, float& descender);

  // True when the family (or its stand-in) has an installed face.
  bool IsInstalled(const WString& family);
  // True when the family has a face of its own with that weight class and slant.
  bool HasStyle(const WString& family, bool bold, bool italic);

  // Installed family names, sorted and without repeats: every fontconfig family name plus the
  // Windows names whose stand-in is installed ("Symbol" and "Wingdings" always).
  std::vector<WString> InstalledFamilies();

  // The installed family that stands in for a Windows family name, or empty when none is listed.
  static std::string AliasTarget(const WString& windowsFamily);

 private:
  bool MeasureWith(const WString& text, const WString& family, float size, bool bold, bool italic,
                   bool shaped, FontMetrics& out);

  struct Impl;
  std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};
