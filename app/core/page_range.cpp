/*
 * Checks and expands page ranges character by character, acting on a number when a separator or
 * the end of the text closes it. ParsePageRange runs IsValidPageRange first and relies on what it
 * proved, so its own loop repeats no checks. Neither one normalizes, so a blank left in a list of
 * numbers makes it invalid.
 */
#include "app/core/page_range.h"

#include <cstdint>

namespace {

bool IsDigit(WChar c) { return c >= u'0' && c <= u'9'; }

// Accumulates a decimal number without overflowing: anything above the cap stays at the cap,
// which is beyond every page count.
constexpr std::int64_t kNumberCap = std::int64_t{1} << 40;

// Ten times the cap plus a digit still fits in 64 bits, so a text may hold any number of digits.
std::int64_t AddDigit(std::int64_t number, WChar digit) {
  const std::int64_t next = number * 10 + (digit - u'0');
  return next > kNumberCap ? kNumberCap : next;
}

}  // namespace

WString NormalizePageRangeText(const WString& text) {
  WString out;
  out.reserve(text.size());
  for (WChar c : text) {
    if (c == u' ' || c == u'\t' || c == u'\u3000') continue;
    out.push_back(c == u'\uFF0C' ? u',' : c);
  }
  return out;
}

bool IsValidPageRange(const WString& text, int pageCount, const WString& allPagesText) {
  if (text.empty() || text == allPagesText) return true;
  std::int64_t previous = 0;
  std::int64_t number = 0;
  int dashesInGroup = 0;
  auto numberFits = [&] { return number > previous && number <= pageCount; };
  for (WChar c : text) {
    if (IsDigit(c)) {
      number = AddDigit(number, c);
      continue;
    }
    if (c != u',' && c != u'-') return false;
    // A missing number is 0 and fails here, since previous is at least 0: "1,,2" and "-3" are both
    // refused.
    if (!numberFits()) return false;
    previous = number;
    number = 0;
    if (c == u'-') {
      if (++dashesInGroup > 1) return false;
    } else {
      dashesInGroup = 0;
    }
  }
  // The last number has no separator after it; "1," leaves 0 and fails.
  return numberFits();
}

std::vector<int> ParsePageRange(const WString& text, int pageCount, const WString& allPagesText) {
  std::vector<int> pages;
  if (text.empty() || text == allPagesText) {
    if (pageCount <= 0) return pages;
    pages.reserve(static_cast<std::size_t>(pageCount));
    for (int page = 1; page <= pageCount; ++page) pages.push_back(page);
    return pages;
  }
  // Validation bounds every number by pageCount and makes them increase, so the loop below
  // adds at most pageCount pages.
  if (!IsValidPageRange(text, pageCount, allPagesText)) return pages;
  int number = 0;
  bool afterDash = false;
  auto flush = [&] {
    if (afterDash) {
      // The flush at the dash already pushed the start, so "3-5" has 3 in place and adds 4 and 5.
      for (int page = pages.back() + 1; page <= number; ++page) pages.push_back(page);
    } else {
      pages.push_back(number);
    }
  };
  for (WChar c : text) {
    if (IsDigit(c)) {
      number = number * 10 + (c - u'0');
      continue;
    }
    flush();
    afterDash = (c == u'-');
    number = 0;
  }
  flush();
  return pages;
}
