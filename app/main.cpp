// Start-up: Qt, the numeric locale, the interface language and its texts, then the window.
#include <QApplication>
#include <QLocale>
#include <clocale>

#include "app/main_window.h"
#include "app/string_table.h"
#include "app/ui_language.h"
#include "app/ui_services.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt set the process locale from the environment; numbers everywhere are written with ".".
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Brevik"));
  QApplication::setApplicationVersion(QStringLiteral(BREVIK_VERSION));

  const int language = ChooseUiLanguage(QLocale::system().name().toStdString());
  SetCurrentUiLanguage(language);
  LoadUiStrings(language);

  DesktopUiServices ui;
  MainWindowOptions options;
  options.ui = &ui;
  MainWindow window(options);
  window.show();
  return app.exec();
}
