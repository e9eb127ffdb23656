#pragma once
// The interface language: one of eight language identifiers, stored in the setting "Language".
#include <array>
#include <string>

inline constexpr std::array<int, 8> kUiLanguages = {1028, 1031, 1033, 1036, 1040, 2052, 2070, 3082};

bool IsUiLanguage(int id);
// The language of a locale name such as "fr_FR.UTF-8": en 1033, any Chinese 2052, de 1031,
// fr 1036, it 1040, pt 2070, es 3082, anything else 1033. 1028 is offered by the menu only.
int LanguageFromLocaleName(const std::string& localeName);
// The stored language when it is one of the eight; otherwise the locale's, which is stored.
int ChooseUiLanguage(const std::string& localeName);

// The language chosen at start-up (1033 until then).
int CurrentUiLanguage();
void SetCurrentUiLanguage(int id);

// The window's own face: a Chinese face for the two Chinese languages, else Arial.
const char* UiFaceName(int languageId);
