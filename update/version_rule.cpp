// Numeric, field-by-field version comparison. A field is a run of decimal digits; its value is
// capped so that absurdly long fields compare as large without overflowing.
#include "update/version_rule.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// More fields than any real version has; longer texts are not versions.
constexpr std::size_t kMaxFields = 8;
// Digits kept per field; a longer field is not a version.
constexpr std::size_t kMaxFieldDigits = 9;

std::optional<std::vector<std::uint32_t>> ParseVersion(const std::string& text) {
  std::vector<std::uint32_t> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::size_t end = dot == std::string::npos ? text.size() : dot;
    const std::size_t length = end - start;
    if (length == 0 || length > kMaxFieldDigits || fields.size() == kMaxFields) return std::nullopt;
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    fields.push_back(value);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return fields;
}

}  // namespace

const std::string& ProgramVersion() {
  static const std::string version = BREVIK_VERSION;
  return version;
}

int CompareVersions(const std::string& a, const std::string& b) {
  const auto left = ParseVersion(a);
  const auto right = ParseVersion(b);
  if (!left || !right) return (left ? 1 : 0) - (right ? 1 : 0);
  const std::size_t n = std::max(left->size(), right->size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t x = i < left->size() ? (*left)[i] : 0;
    const std::uint32_t y = i < right->size() ? (*right)[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool IsNewerVersion(const std::string& own, const std::string& offered) {
  return ParseVersion(offered).has_value() && CompareVersions(offered, own) > 0;
}
