#pragma once
// What start-up does once Qt is up: numbers back to the "C" form, the interface language
// chosen (from the setting, else from the locale, and stored), its texts loaded.
#include <string>

// `localeName` is the system locale's name ("fr_FR"); returns the interface language.
int PrepareInterface(const std::string& localeName);
