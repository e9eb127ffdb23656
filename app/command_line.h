#pragma once
// The program's command line: PDF files to open in the list ("brevik a.pdf b.pdf", as the
// desktop's "Open with" passes them), --help for a short usage, and the list handed over by a
// restart after a language change.
#include <QString>
#include <QStringList>

struct StartArguments {
  bool showUsage = false;
  QStringList files;    // as given; the window refuses what is not a PDF file
  QString restoreList;  // path of a handed-over list, empty when none
};

// `arguments` without the program's own name. "--" ends the switches, so a file may be named
// "-x.pdf"; any other unknown switch shows the usage.
StartArguments ParseStartArguments(const QStringList& arguments);
// The usage text in the interface language, ending in a line break.
QString UsageText();
