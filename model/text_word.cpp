// A run's text is UTF-16 with one box per code unit; these members keep text and boxes in step
// while characters are added, copied from another run or removed.
#include "model/text_word.h"

#include <algorithm>

namespace {

// UTF-16 facts: the highest code point, the surrogate range that is no character, the first code
// point that needs a surrogate pair, and the character that stands in for an invalid one.
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kFirstPairedCodePoint = 0x10000;
constexpr char32_t kReplacementCharacter = 0xFFFD;
// A surrogate pair splits the offset from kFirstPairedCodePoint into two halves of ten bits.
constexpr int kSurrogateBits = 10;
constexpr char32_t kSurrogateMask = 0x3FF;

}  // namespace

namespace nsPDFData {

void CTextWord::CopyLookFrom(const CTextWord& source) {
  format = source.format;
  linkKind = source.linkKind;
  linkText = source.linkText;
  linkAnchor = source.linkAnchor;
  red = source.red;
  green = source.green;
  blue = source.blue;
  alpha = source.alpha;
  itemNo = source.itemNo;
  cellMark = source.cellMark;
  highlighted = source.highlighted;
  highlightRed = source.highlightRed;
  highlightGreen = source.highlightGreen;
  highlightBlue = source.highlightBlue;
  highlightAlpha = source.highlightAlpha;
  charSpacing = source.charSpacing;
  spaceAdjust = source.spaceAdjust;
  scalePercent = source.scalePercent;
  scalePercentAlt = source.scalePercentAlt;
  rightToLeft = source.rightToLeft;
  kerned = source.kerned;
  baseline = source.baseline;
}

void CTextWord::AppendCodePoint(char32_t codePoint, const RectF& box) {
  if (codePoint > kLastCodePoint || (codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate)) {
    codePoint = kReplacementCharacter;
  }
  if (codePoint < kFirstPairedCodePoint) {
    text.push_back(static_cast<char16_t>(codePoint));
    charRects.push_back(box);
    return;
  }
  const char32_t offset = codePoint - kFirstPairedCodePoint;
  text.push_back(static_cast<char16_t>(kFirstSurrogate + (offset >> kSurrogateBits)));
  text.push_back(static_cast<char16_t>(kFirstLowSurrogate + (offset & kSurrogateMask)));
  charRects.push_back(box);
  charRects.push_back(box);
}

void CTextWord::AppendChars(const CTextWord& source, std::size_t from, std::size_t count) {
  from = std::min(from, source.text.size());
  count = std::min(count, source.text.size() - from);
  // Copied first: the source may be this word.
  const WString units = source.text.substr(from, count);
  std::vector<RectF> boxes(count);
  for (std::size_t i = 0; i < count && from + i < source.charRects.size(); ++i) {
    boxes[i] = source.charRects[from + i];
  }
  text += units;
  charRects.insert(charRects.end(), boxes.begin(), boxes.end());
}

void CTextWord::PrependChars(const CTextWord& source) {
  // Copied first: the source may be this word.
  const WString units = source.text;
  std::vector<RectF> boxes = source.charRects;
  boxes.resize(units.size(), source.rect);
  text.insert(0, units);
  charRects.insert(charRects.begin(), boxes.begin(), boxes.end());
  const float left = std::min(rect.x, source.rect.x);
  const float right = std::max(RightOf(rect), RightOf(source.rect));
  rect.x = left;
  rect.width = right - left;
}

void CTextWord::EraseChars(std::size_t pos, std::size_t count) {
  if (pos < text.size()) {
    text.erase(pos, std::min(count, text.size() - pos));
  }
  if (pos < charRects.size()) {
    const std::size_t n = std::min(count, charRects.size() - pos);
    const auto first = charRects.begin() + static_cast<std::ptrdiff_t>(pos);
    charRects.erase(first, first + static_cast<std::ptrdiff_t>(n));
  }
}

}  // namespace nsPDFData
