/*
 * Sorts the arguments into switches and files in one pass from left to right, and supplies the
 * usage text.
 */
#include "app/command_line.h"

#include <QUrl>

#include "app/list_handover.h"
#include "app/string_table.h"

StartArguments ParseStartArguments(const QStringList& arguments) {
  StartArguments start;
  bool switchesEnded = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (!switchesEnded && argument == QLatin1String("--")) {
      switchesEnded = true;
    } else if (!switchesEnded &&
               (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
      start.showUsage = true;
    } else if (!switchesEnded && argument == QLatin1String(kRestoreListSwitch)) {
      // Takes the next argument as the path whatever it looks like, even if it starts with "-"; as
      // the last argument the switch has no effect.
      if (i + 1 < arguments.size()) start.restoreList = arguments[++i];
    } else if (!switchesEnded && argument.startsWith(u'-')) {
      // A lone "-" ends up here too.
      start.showUsage = true;
    } else if (argument.startsWith(QLatin1String("file://"))) {
      // Some desktops pass addresses even to a program that asks for paths.
      start.files.append(QUrl(argument).toLocalFile());
    } else {
      start.files.append(argument);
    }
  }
  return start;
}

QString UsageText() { return Tr("usage.text") + u'\n'; }
