// Start-up: the command line, Qt, the numeric locale, the interface language and its texts, then
// the window. The usage is printed without opening a display, so it works on a console.
#include <QApplication>
#include <QLocale>
#include <cstdio>

#include "app/command_line.h"
#include "app/end_signals.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/ui_services.h"
#include "engine/ocr/stoppable_recogniser.h"
#include "foundation/paths.h"

namespace {

// The window and everything under it, from Qt's start to its end; the window's end status.
int RunWindow(int& argc, char** argv, const StartArguments& start) {
  QApplication app(argc, argv);
  // The end signals are caught from here on, before the window writes its settings or the run
  // makes its temporary folder: a signal that comes while the window is being built is held in
  // the notifier's pipe and ends the program once its event loop runs, as one that comes later.
  EndSignals endSignals;
  // Killed runs leave their temporary folders; their working files beside outputs go when a
  // job next writes into that folder.
  RemoveTemporaryFoldersOfEndedRuns();
  PrepareInterface(QLocale::system().name().toStdString());
  QApplication::setApplicationName(QStringLiteral("Brevik"));
  QApplication::setApplicationVersion(QStringLiteral(BREVIK_VERSION));

  DesktopUiServices ui;
  MainWindowOptions options;
  options.ui = &ui;
  MainWindow window(options);
  QObject::connect(&endSignals, &EndSignals::EndRequested, &window, &MainWindow::EndOnRequest);
  window.show();
  if (!start.restoreList.isEmpty()) window.RestoreHandedOverList(start.restoreList);
  if (!start.files.isEmpty()) window.ImportCommandLineFiles(start.files);
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  // File names are bytes: each is kept whole, even one that is not UTF-8.
  for (int i = 1; i < argc; ++i)
    arguments.append(QString::fromStdU16String(PathFromNative(argv[i])));
  const StartArguments start = ParseStartArguments(arguments);
  if (start.showUsage) {
    QCoreApplication console(argc, argv);
    PrepareInterface(QLocale::system().name().toStdString());
    std::fputs(UsageText().toLocal8Bit().constData(), stdout);
    return 0;
  }

  const int status = RunWindow(argc, argv, start);
  // A recognition left running when its job was cancelled must not hold the program's end.
  EndProcessAfterAbandonedRecognitions(status);
  return status;
}
