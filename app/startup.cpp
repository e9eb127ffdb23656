#include "app/startup.h"

#include <clocale>

#include "app/string_table.h"
#include "app/ui_language.h"

int PrepareInterface(const std::string& localeName) {
  // Qt took the process locale from the environment; a German or French session would write
  // every formatted number with a comma.
  std::setlocale(LC_NUMERIC, "C");
  const int language = ChooseUiLanguage(localeName);
  SetCurrentUiLanguage(language);
  LoadUiStrings(language);
  return language;
}
