// Character tests for the flow passes: CJK text breaks anywhere and takes no blanks, and a line
// opening with an enumeration starts a paragraph of its own.
#include "layout/flow/list_markers.h"

namespace {

bool IsDigit(WChar c) { return c >= u'0' && c <= u'9'; }
bool IsClose(WChar c) { return c == u')' || c == 0xFF09; }
bool IsSeparator(WChar c) {
  return c == u')' || c == 0xFF09 || c == u':' || c == 0x3001 || c == 0xFE1A;
}
bool IsWideRange(WChar c) { return c >= 0x2E80; }

// "(1)", "(12)", "(iii)" and their full-width forms.
bool ParenthesisedNumber(const WChar* c, std::size_t count) {
  if (IsDigit(c[1])) {
    if (count == 2) return true;
    if (!IsDigit(c[2])) return IsClose(c[2]);
    return count == 3 || IsClose(c[3]) || count == 4 || IsClose(c[4]);
  }
  for (WChar roman : {u'i', u'I'}) {
    if (c[1] != roman) continue;
    if (count == 2) return true;
    if (c[2] != roman) return IsClose(c[2]);
    if (count == 3 || IsClose(c[3])) return true;
    if (c[3] == roman) return count == 4 || c[4] == u')';
    return false;
  }
  return false;
}

// "1", "2、", "1.", "1.2.3", "12)", "12." and the like.
bool LeadingNumber(const WChar* c, std::size_t count) {
  if (count == 1) return true;
  if (IsSeparator(c[1])) return true;
  if (c[1] == u'.') {
    if (count == 2) return true;
    if (!IsDigit(c[2])) return IsWideRange(c[2]);
    if (count == 3) return true;
    if (IsSeparator(c[3])) return true;
    if (c[3] == u'.') return count > 4 && IsDigit(c[4]);
    if (IsDigit(c[3])) return count == 4 || IsSeparator(c[4]);
    return false;
  }
  if (IsDigit(c[1])) {
    if (count == 2) return true;
    if (IsClose(c[2])) return true;
    if (c[3] == u':' || c[3] == 0x3001 || c[3] == 0xFE1A) return true;
    if (c[2] == u'.') return count == 3 || IsDigit(c[3]) || IsWideRange(c[3]);
    if (IsDigit(c[2])) return count == 3 || IsClose(c[3]);
    return false;
  }
  return false;
}

}  // namespace

bool LooksLikeListNumber(const WChar* chars, std::size_t count) {
  if (count == 0) return false;
  // Reads past the collected characters see NUL, never memory beyond the buffer.
  WChar c[kListNumberLead] = {};
  for (std::size_t i = 0; i < count && i < kListNumberLead; ++i) c[i] = chars[i];
  // Indexes up to 4 are read; the buffer holds kListNumberLead.
  if (c[0] == u'(' || c[0] == 0xFF08) return ParenthesisedNumber(c, count);
  if (IsDigit(c[0])) return LeadingNumber(c, count);
  if (count == 2 && ((c[0] >= u'A' && c[0] <= u'K') || (c[0] >= u'a' && c[0] <= u'k'))) {
    return IsClose(c[1]) || c[1] == u'.';
  }
  return false;
}
