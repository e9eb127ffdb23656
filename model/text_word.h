#pragma once
// One run of text of one style: the leaf of the page tree. It keeps a box for every character, so
// that later passes can split and join runs and still know where each character stood.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/wstring.h"
#include "model/char_format.h"
#include "model/geometry.h"
#include "model/link_item.h"
#include "model/recognised_placement.h"
#include "model/text_base.h"

namespace nsPDFData {

// How the filling of table cells left a run: in its place, moved into a cell (its old line still
// lists it until the line gives it up), or dropped as a copy of another run.
enum class CellMark : std::uint8_t { kNone, kMovedToCell, kDuplicate };

class CTextWord final : public CTextBase {
 public:
  CTextWord() : CTextBase(kTextWord, NodeClass::kWord) {}
  ~CTextWord() override = default;

  WString text;
  // One box per UTF-16 code unit of `text`, in the same order: a character outside the BMP has
  // the same box twice. Keep both in step (the Append/Erase helpers below do).
  std::vector<RectF> charRects;
  CharFormat format;
  LinkKind linkKind = kNoLink;
  WString linkText;  // web or mail address, or the 1-based target page in decimal
  int linkAnchor = 0;
  // Text colour as fractions 0..1.
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1.0;
  // Where the run's baseline lies, in points from the page's top: NaN where it is not known
  // (recognised words, runs that do not stand upright). A run standing off its line's baseline
  // is a superscript or a subscript.
  float baseline = std::numeric_limits<float>::quiet_NaN();
  // Content order of the span in the content stream (OCR: a running number).
  int itemNo = 0;
  CellMark cellMark = CellMark::kNone;
  std::uint8_t highlighted = 0;
  double highlightRed = 0;
  double highlightGreen = 0;
  double highlightBlue = 0;
  double highlightAlpha = 0;
  // Cached measurements; a value <= 0 means not measured yet.
  float measuredWidth = 0;
  float measuredHeight = 0;
  float spaceWidth = 0;
  float spaceHeight = 0;
  // Line fitting: extra spacing per character and per following blank (points, multiples of 1/20).
  float charSpacing = 0;
  float spaceAdjust = 0;
  // Horizontal scale of the run and of the blanks after it, whole percent, set together.
  int scalePercent = 100;
  int scalePercentAlt = 100;
  // Blanks written after the run (0..3), or -1 for a tab to `tabPosition`.
  int spacesAfter = 1;
  float tabPosition = 0;
  // The document set the run with its font's pair kerning, so the reader should too.
  std::uint8_t kerned = 0;
  // The run reads right to left (Arabic, Hebrew); its text is in logical order either way.
  std::uint8_t rightToLeft = 0;
  // 1 when the run lies on a tilted line and its text breaks before it (a blank, or a line of
  // its own): the boxes of a tilted line's words overlap, so only that break tells this word from
  // the one before.
  std::uint8_t tiltedAfterBreak = 0;
  // Recognised pages: the word as the placement pass measured it.
  RecognisedWordMetrics recognised;

  // The writers' name for the spacing of the blanks after the run.
  float spaceSpacing() const { return spaceAdjust; }

  // Takes the source's look: format, link, colours, content order, highlight, the line fitting's
  // spacing and scales, its kerning, its direction and its baseline (the pieces of one run stand
  // on one). Text, boxes, rectangle, measurements and what follows the run stay.
  void CopyLookFrom(const CTextWord& source);

  // Appends one character; a code point outside the BMP becomes a surrogate pair with `box` twice.
  // Code points that are not characters (surrogates, above U+10FFFF) become U+FFFD.
  void AppendCodePoint(char32_t codePoint, const RectF& box);
  // Appends `count` code units of `source` (text and boxes) starting at `from`.
  void AppendChars(const CTextWord& source, std::size_t from, std::size_t count);
  // Puts all of `source`'s characters (text and boxes) before this run's; the run's rectangle
  // reaches across the source's, its top and height staying its own.
  void PrependChars(const CTextWord& source);
  // Removes `count` code units from `pos` (clamped to the text), boxes included.
  void EraseChars(std::size_t pos, std::size_t count);
  // True when `charRects` has exactly one box per code unit of `text`.
  bool CharRectsMatchText() const { return charRects.size() == text.size(); }
};

// A word is of no class derived from CTextWord (it is final), so its class tag tells what a
// dynamic_cast would, without its walk of the class tree: layout passes ask this of every word on a
// page, many times over.
inline const CTextWord* AsWord(const CTextBase* object) {
  return object != nullptr && object->Class() == CTextBase::NodeClass::kWord
             ? static_cast<const CTextWord*>(object)
             : nullptr;
}
inline CTextWord* AsWord(CTextBase* object) {
  return const_cast<CTextWord*>(AsWord(static_cast<const CTextBase*>(object)));
}

}  // namespace nsPDFData
