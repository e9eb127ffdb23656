#pragma once
// Which addresses the program hands to the desktop to open: web pages (http, https) and mail
// (mailto), and of local files only the help pages shipped beside the program. Anything else
// would let whoever wrote a setting or a link start an arbitrary handler or open any file.
#include <QString>
#include <QUrl>

// The folder of the shipped help pages (beside the program).
QString ShippedHelpFolder();
// The shipped help page in the interface language, the English one when that is missing.
QString HelpPagePath(int languageId);
bool MayOpenAddress(const QUrl& url, const QString& helpFolder);
