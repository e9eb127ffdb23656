/*
 * Picks the interface language from the stored setting or, failing that, from the locale's name,
 * and holds the current one in a plain global. Choosing does not set that global; the caller
 * passes the result to SetCurrentUiLanguage.
 */
#include "app/ui_language.h"

#include <algorithm>
#include <charconv>

#include "foundation/settings.h"
#include "foundation/text.h"

namespace {
int g_language = 1033;
}

bool IsUiLanguage(int id) {
  return std::find(kUiLanguages.begin(), kUiLanguages.end(), id) != kUiLanguages.end();
}

int LanguageFromLocaleName(const std::string& localeName) {
  // Cuts at the first separator, so "fr_FR.UTF-8" gives "fr"; with none, the minimum turns npos
  // into the full length.
  const std::string primary =
      localeName.substr(0, std::min(localeName.find_first_of("_.@-"), localeName.size()));
  if (primary == "en") return 1033;
  if (primary == "zh") return 2052;
  if (primary == "de") return 1031;
  if (primary == "fr") return 1036;
  if (primary == "it") return 1040;
  if (primary == "pt") return 2070;
  if (primary == "es") return 3082;
  return 1033;
}

int ChooseUiLanguage(const std::string& localeName) {
  const std::string stored = WideToUtf8(ReadSettingString(u"Language"));
  int id = 0;
  const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), id);
  // The whole text must be a number: "1033x" stops early and is rejected, like an overflowing
  // value.
  if (!stored.empty() && error == std::errc() && end == stored.data() + stored.size() &&
      IsUiLanguage(id)) {
    return id;
  }
  // Nothing usable stored (empty, or not one of ours): take the locale's and remember it.
  id = LanguageFromLocaleName(localeName);
  WriteSettingString(false, u"Language", IntToWString(10, id));
  return id;
}

int CurrentUiLanguage() { return g_language; }
void SetCurrentUiLanguage(int id) { g_language = id; }

const char* UiFaceName(int languageId) {
  if (languageId == 2052) return "Noto Sans CJK SC";
  if (languageId == 1028) return "Noto Sans CJK TC";
  return "Arial";
}
