#include "model/text_word.h"

#include <algorithm>

namespace nsPDFData {

void CTextWord::AppendCodePoint(char32_t codePoint, const RectF& box) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = 0xFFFD;
  }
  if (codePoint < 0x10000) {
    text.push_back(static_cast<char16_t>(codePoint));
    charRects.push_back(box);
    return;
  }
  const char32_t offset = codePoint - 0x10000;
  text.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
  text.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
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
