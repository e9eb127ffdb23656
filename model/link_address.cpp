/*
 * Sorts link addresses by their opening characters and searches text without regard to ASCII case.
 * Both the scheme tests and the search rest on one matcher, templated so that narrow and UTF-16
 * text follow the same rules.
 */
#include "model/link_address.h"

namespace {

constexpr std::string_view kOpenableSchemes[] = {"http://", "https://", "ftp://", "ftps://"};

template <typename Char>
Char AsciiLower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}

template <typename Char>
bool MatchesAt(std::basic_string_view<Char> text, std::size_t at, std::string_view needle) {
  if (at + needle.size() > text.size()) return false;
  for (std::size_t k = 0; k < needle.size(); ++k) {
    // Only the text is lowered, so a needle with capitals would never match.
    if (AsciiLower(text[at + k]) != static_cast<Char>(needle[k])) return false;
  }
  return true;
}

template <typename Char>
bool StartsWithOpenableScheme(std::basic_string_view<Char> address) {
  for (std::string_view scheme : kOpenableSchemes) {
    if (MatchesAt(address, 0, scheme)) return true;
  }
  return false;
}

}  // namespace

bool HasOpenableScheme(std::u16string_view address) { return StartsWithOpenableScheme(address); }

bool HasOpenableScheme(std::string_view address) { return StartsWithOpenableScheme(address); }

bool IsNoWebAddress(std::u16string_view address) {
  if (address.empty()) return true;
  const char16_t first = address.front();
  if (first == u'.' || first == u'/' || first == u'#' || first == u'?') return true;
  const auto isLetter = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  };
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (!isLetter(first) || HasOpenableScheme(address)) return false;
  for (std::size_t i = 1; i < address.size(); ++i) {
    const char16_t c = address[i];
    // The first colon decides: "mailto:ann" gives true, "localhost:80" false, and a colon ending
    // the address true.
    if (c == u':') return i + 1 >= address.size() || !isDigit(address[i + 1]);
    // A slash ends the search, so the later colon in "example.org/a:b" does not count.
    if (!isLetter(c) && !isDigit(c) && c != u'+' && c != u'-' && c != u'.') return false;
  }
  return false;
}

std::size_t FindIgnoringAsciiCase(std::u16string_view text, std::string_view needle,
                                  std::size_t from) {
  // A needle longer than the remaining text skips the loop and gives npos.
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    if (MatchesAt(text, i, needle)) return i;
  }
  return std::u16string_view::npos;
}
