#pragma once
// A font name as the page model keeps it: immutable text shared by every copy. A page names a few
// fonts for thousands of runs, and the runs' formats are copied by every pass and writer, so a
// copy only shares the text instead of allocating its own.
#include <cstddef>
#include <memory>
#include <string_view>

#include "foundation/wstring.h"

class FontName {
 public:
  FontName() = default;
  // Implicit: a name is given wherever text is, and read wherever text is wanted.
  FontName(const WString& text);  // NOLINT(google-explicit-constructor)
  FontName(WString&& text);       // NOLINT(google-explicit-constructor)
  FontName(const WChar* text);    // NOLINT(google-explicit-constructor)

  const WString& str() const;
  operator const WString&() const { return str(); }       // NOLINT(google-explicit-constructor)
  operator std::u16string_view() const { return str(); }  // NOLINT(google-explicit-constructor)

  bool empty() const { return text_ == nullptr || text_->empty(); }
  std::size_t size() const { return text_ == nullptr ? 0 : text_->size(); }
  void clear() { text_.reset(); }

  // Copies of one name compare without reading the text.
  friend bool operator==(const FontName& a, const FontName& b);
  friend bool operator==(const FontName& a, const WString& b) { return a.str() == b; }
  friend bool operator==(const FontName& a, const WChar* b) { return a.str() == b; }

 private:
  std::shared_ptr<const WString> text_;  // null for the empty name
};
