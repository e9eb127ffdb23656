// Font names shared between copies; the empty name holds no text at all.
#include "model/font_name.h"

#include <utility>

FontName::FontName(const WString& text)
    : text_(text.empty() ? nullptr : std::make_shared<const WString>(text)) {}

FontName::FontName(WString&& text)
    : text_(text.empty() ? nullptr : std::make_shared<const WString>(std::move(text))) {}

FontName::FontName(const WChar* text) : FontName(WString(text)) {}

const WString& FontName::str() const {
  static const WString kNone;
  return text_ == nullptr ? kNone : *text_;
}

bool operator==(const FontName& a, const FontName& b) {
  return a.text_ == b.text_ || a.str() == b.str();
}
