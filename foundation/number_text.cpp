// Numbers and colours as output files carry them. std::to_chars keeps every result the same
// whatever locale the process or the user's desktop runs in.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/text.h"

namespace {

// Each byte is cast on its own, so this suits only ASCII, which is what std::to_chars writes. That
// lets one set of digit code serve both UTF-16 and UTF-8 output.
template <class Char>
void AppendAscii(std::basic_string<Char>& out, const char* first, const char* last) {
  for (; first != last; ++first) out.push_back(static_cast<Char>(*first));
}

// Decimal digits of an integral value held in a double (up to float's 3.4e38).
template <class Char>
void AppendWholeNumber(std::basic_string<Char>& out, double whole) {
  // Float's largest value has 39 digits, so 64 always suffice and the result's error code needs no
  // check.
  char digits[64];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, whole, std::chars_format::fixed, 0);
  AppendAscii(out, digits, result.ptr);
}

template <class Char>
void AppendIntRadix(std::basic_string<Char>& out, int value, int radix) {
  // std::to_chars requires a base of 2 to 36; any other radix falls back to decimal.
  if (radix < 2 || radix > 36) radix = 10;
  // The magnitude is taken unsigned so the most negative int has one.
  const std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // Base 2 is the longest case, at 32 digits.
  char digits[40];
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude, radix);
  if (value < 0) out.push_back(Char('-'));
  AppendAscii(out, digits, result.ptr);
}

// Always three decimals, cut rather than rounded: 1.9996 gives "1.999".
template <class Char>
std::basic_string<Char> FloatText(float value) {
  std::basic_string<Char> out;
  // Infinity and NaN have no length or cell value to write; a zero keeps the output readable.
  if (!std::isfinite(value)) {
    const char zero[] = "0.000";
    AppendAscii(out, zero, zero + sizeof zero - 1);
    return out;
  }
  const double exact = value;
  const double whole = std::trunc(exact);
  const double thousandths = std::trunc((exact - whole) * 1000.0);
  // The sign comes from the truncated parts: -0.25 has a whole part of -0.0, so the thousandths
  // (-250) supply the minus, while -0.0004 gives "0.000" without one.
  if (whole < 0 || thousandths < 0) out.push_back(Char('-'));
  // fabs also turns -0.0 into 0.0, which would otherwise print a second minus.
  AppendWholeNumber(out, std::fabs(whole));
  out.push_back(Char('.'));
  const int fraction = static_cast<int>(std::fabs(thousandths));
  out.push_back(static_cast<Char>('0' + fraction / 100));
  out.push_back(static_cast<Char>('0' + fraction / 10 % 10));
  out.push_back(static_cast<Char>('0' + fraction % 10));
  return out;
}

}  // namespace

// Truncates to twentieths of a point after a nudge away from zero, so values just short of a whole
// twip reach it: 1.04999 becomes 1.05009, then 21.0018, then 21 instead of 20.
int PointsToTwips(float points) {
  if (std::isnan(points)) return 0;
  float nudged = points;
  if (points > 0)
    nudged = static_cast<float>(points + 0.0001);
  else if (points < 0)
    nudged = static_cast<float>(points - 0.0001);
  const double twips = std::trunc(static_cast<double>(nudged * 20.0f));
  // Clamped while still a double, since casting an out-of-range value to int is undefined;
  // infinities end here too.
  if (twips >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (twips <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(twips);
}

void FormatIntRadix(WString& out, int value, int radix) {
  out.clear();
  AppendIntRadix(out, value, radix);
}

WString FormatIntRadix(int value, int radix) {
  WString out;
  AppendIntRadix(out, value, radix);
  return out;
}

// Takes the radix first, the reverse of FormatIntRadix.
WString IntToWString(int radix, int value) { return FormatIntRadix(value, radix); }

std::string IntToUtf8(int radix, int value) {
  std::string out;
  AppendIntRadix(out, value, radix);
  return out;
}

WString FloatToWString(float value) { return FloatText<char16_t>(value); }

std::string FloatToUtf8(float value) { return FloatText<char>(value); }

template <class Char>
std::basic_string<Char> RgbToHexLower(int red, int green, int blue) {
  std::basic_string<Char> out;
  out.reserve(6);
  for (const int component : {red, green, blue}) {
    char digits[16];
    // Negatives count as 0 but nothing caps the top: (255, 8, -3) gives "ff0800", while a
    // component of 256 gives three digits, "100".
    const auto result =
        std::to_chars(digits, digits + sizeof digits,
                      static_cast<std::uint32_t>(component < 0 ? 0 : component), 16);
    if (result.ptr - digits == 1) out.push_back(Char('0'));
    AppendAscii(out, digits, result.ptr);
  }
  return out;
}

// The template body lives in this source file, so other files can link only against these two
// instantiations.
template std::basic_string<char16_t> RgbToHexLower<char16_t>(int red, int green, int blue);
template std::basic_string<char> RgbToHexLower<char>(int red, int green, int blue);
