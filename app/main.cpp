// Start-up: Qt, the numeric locale, the interface language and its texts, then the window.
#include <QApplication>
#include <QLocale>

#include "app/main_window.h"
#include "app/startup.h"
#include "app/ui_services.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PrepareInterface(QLocale::system().name().toStdString());
  QApplication::setApplicationName(QStringLiteral("Brevik"));
  QApplication::setApplicationVersion(QStringLiteral(BREVIK_VERSION));

  DesktopUiServices ui;
  MainWindowOptions options;
  options.ui = &ui;
  MainWindow window(options);
  window.show();
  return app.exec();
}
