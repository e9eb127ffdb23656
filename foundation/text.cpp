// UTF-8 <-> UTF-16 and XML escaping. One escape serves every pairing of encodings: it reads
// characters, whatever their encoding, and appends them in the encoding of its result.
// Written out by hand rather than through the C library so
// that the result never depends on the process locale.
#include "foundation/text.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

// Decodes one code point at `pos`. On malformed input answers U+FFFD and advances past the
// longest valid prefix of the sequence (at least one byte), as Unicode recommends.
char32_t DecodeUtf8(std::string_view bytes, std::size_t& pos, bool& valid) {
  const auto lead = static_cast<unsigned char>(bytes[pos]);
  valid = true;
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int trailing = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    ++pos;
    valid = false;
    return kReplacement;
  }
  ++pos;
  for (int i = 0; i < trailing; ++i) {
    if (pos >= bytes.size() || !IsContinuation(static_cast<unsigned char>(bytes[pos]), low, high)) {
      valid = false;
      return kReplacement;
    }
    code = (code << 6) | (static_cast<unsigned char>(bytes[pos]) & 0x3F);
    ++pos;
    low = 0x80;
    high = 0xBF;
  }
  return code;
}

void AppendUtf16(WString& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<WChar>(code));
  } else {
    code -= 0x10000;
    out.push_back(static_cast<WChar>(0xD800 + (code >> 10)));
    out.push_back(static_cast<WChar>(0xDC00 + (code & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool IsHighSurrogate(WChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Text up to the first NUL, decoded; unpaired surrogates become U+FFFD. Runs of ASCII, most of
// any markup a writer encodes, are copied a run at a time rather than appended unit by unit.
std::string EncodeUtf8UpToNul(const WChar* text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length && text[i] != 0; ++i) {
    std::size_t end = i;
    while (end < length && text[end] != 0 && text[end] < 0x80) ++end;
    if (end > i) {
      const std::size_t at = out.size();
      out.resize(at + (end - i));
      for (std::size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<char>(text[k]);
      i = end;
      if (i == length || text[i] == 0) break;
    }
    const WChar unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out,
                 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// Characters XML 1.0 does not allow anywhere in a document.
bool IsForbiddenInXml(char32_t code) {
  if (code < 0x20) return code != 0x09 && code != 0x0A && code != 0x0D;
  return code == 0xFFFE || code == 0xFFFF;
}

// Characters of UTF-16 text, one at a time: a surrogate pair gives its character, a lone half
// of one is not valid.
class Utf16Reader {
 public:
  explicit Utf16Reader(std::u16string_view text) : text_(text) {}
  bool Done() const { return pos_ >= text_.size(); }
  char32_t Next(bool& valid) {
    const WChar unit = text_[pos_++];
    valid = true;
    if (IsHighSurrogate(unit) && pos_ < text_.size() && IsLowSurrogate(text_[pos_])) {
      return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text_[pos_++]) - 0xDC00);
    }
    valid = !IsHighSurrogate(unit) && !IsLowSurrogate(unit);
    return unit;
  }

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

// Characters of UTF-8 text, one at a time; a malformed sequence is not valid.
class Utf8Reader {
 public:
  explicit Utf8Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Done() const { return pos_ >= bytes_.size(); }
  char32_t Next(bool& valid) { return DecodeUtf8(bytes_, pos_, valid); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

void AppendCode(std::string& out, char32_t code) { AppendUtf8(out, code); }

template <class Char>
void AppendAscii(std::basic_string<Char>& out, std::string_view ascii) {
  out.append(ascii.begin(), ascii.end());
}

// How the three escapes differ.
struct EscapeForm {
  bool bulletAsMiddleDot;
  bool escapeQuote;
};
constexpr EscapeForm kTextForm{true, false};
constexpr EscapeForm kMarkupForm{false, false};
constexpr EscapeForm kAttributeForm{false, true};

// Escapes what `reader` reads, in whichever encoding, onto the end of `out`: unreadable input
// and characters XML forbids are dropped, a NUL ends the text. False when a NUL ended it.
template <class Out, class Reader>
bool AppendEscapedCharacters(Out& out, Reader reader, EscapeForm form) {
  while (!reader.Done()) {
    bool valid = true;
    const char32_t code = reader.Next(valid);
    if (!valid) continue;
    if (code == 0) return false;
    if (IsForbiddenInXml(code)) continue;
    switch (code) {
      case U'&': AppendAscii(out, "&amp;"); break;
      case U'<': AppendAscii(out, "&lt;"); break;
      case U'>': AppendAscii(out, "&gt;"); break;
      case U'"':
        if (form.escapeQuote)
          AppendAscii(out, "&quot;");
        else
          AppendCode(out, code);
        break;
      case 0x2022:
        if (form.bulletAsMiddleDot)
          AppendAscii(out, "&#183;");
        else
          AppendCode(out, code);
        break;
      default: AppendCode(out, code);
    }
  }
  return true;
}

// A UTF-16 unit that every escape copies as it is: printable ASCII but for what is escaped.
bool IsPlainAscii(WChar unit) {
  return unit >= 0x20 && unit < 0x7F && unit != u'&' && unit != u'<' && unit != u'>' &&
         unit != u'"';
}

// The escape of UTF-16 text onto the end of `out`. Runs of plain ASCII, most of any document's
// text, are copied a run at a time; the rest goes through the escape character by character.
// Surrogates are never plain, so a pair stays within one stretch.
void AppendEscapedUtf16(std::string& out, std::u16string_view text, EscapeForm form) {
  out.reserve(out.size() + text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && IsPlainAscii(text[end])) ++end;
    const std::size_t at = out.size();
    out.resize(at + (end - pos));
    for (std::size_t k = pos; k < end; ++k) out[at + (k - pos)] = static_cast<char>(text[k]);
    pos = end;
    while (end < text.size() && !IsPlainAscii(text[end])) ++end;
    if (!AppendEscapedCharacters(out, Utf16Reader(text.substr(pos, end - pos)), form)) return;
    pos = end;
  }
}

std::string EscapedUtf16ToUtf8(std::u16string_view text, EscapeForm form) {
  std::string out;
  AppendEscapedUtf16(out, text, form);
  return out;
}

std::string EscapedUtf8(std::string_view utf8, EscapeForm form) {
  std::string out;
  out.reserve(utf8.size());
  AppendEscapedCharacters(out, Utf8Reader(utf8), form);
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    bool valid = true;
    DecodeUtf8(bytes, pos, valid);
    if (!valid) return false;
  }
  return true;
}

void Utf8ToWide(const std::string& utf8, WString& out) {
  if (utf8.empty()) return;
  WString result;
  result.reserve(utf8.size());
  const std::string_view bytes(utf8);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    bool valid = true;
    const char32_t code = DecodeUtf8(bytes, pos, valid);
    if (code == 0) break;
    AppendUtf16(result, code);
  }
  out = std::move(result);
}

WString Utf8ToWide(const std::string& utf8) {
  WString out;
  Utf8ToWide(utf8, out);
  return out;
}

void WideToUtf8(WString text, std::string& out) {
  if (text.empty()) return;
  out = EncodeUtf8UpToNul(text.data(), text.size());
}

std::string WideToUtf8(const WString& text) { return EncodeUtf8UpToNul(text.data(), text.size()); }

std::string EscapeXmlTextToUtf8(std::u16string_view text) {
  return EscapedUtf16ToUtf8(text, kTextForm);
}
std::string EscapeXmlMarkupToUtf8(std::u16string_view text) {
  return EscapedUtf16ToUtf8(text, kMarkupForm);
}
std::string EscapeXmlAttributeToUtf8(std::u16string_view text) {
  return EscapedUtf16ToUtf8(text, kAttributeForm);
}

void AppendEscapedXmlMarkupToUtf8(std::string& out, std::u16string_view text) {
  AppendEscapedUtf16(out, text, kMarkupForm);
}
void AppendEscapedXmlAttributeToUtf8(std::string& out, std::u16string_view text) {
  AppendEscapedUtf16(out, text, kAttributeForm);
}

std::string EscapeXmlText(std::string_view utf8) { return EscapedUtf8(utf8, kTextForm); }
std::string EscapeXmlMarkup(std::string_view utf8) { return EscapedUtf8(utf8, kMarkupForm); }
std::string EscapeXmlAttribute(std::string_view utf8) { return EscapedUtf8(utf8, kAttributeForm); }
