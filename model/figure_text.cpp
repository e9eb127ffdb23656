#include "model/figure_text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The marks a figure may hold besides its digits: signs (a minus sign too), grouping and
// decimal marks, brackets around a negative amount, a percent sign and currency signs.
bool IsFigureMark(char16_t c) {
  return c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u'(' || c == u')' || c == u'%' ||
         c == u'$' || c == 0x20AC || c == 0x00A3 || c == 0x2212;
}

}  // namespace

bool IsFigureText(const WString& text) {
  bool digit = false;
  for (char16_t c : text) {
    if (IsDigit(c)) {
      digit = true;
    } else if (!IsFigureMark(c)) {
      return false;
    }
  }
  return digit;
}
