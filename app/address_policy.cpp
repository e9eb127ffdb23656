/*
 * Decides by scheme whether an address may be opened, with http and https needing a host, mailto a
 * path and file a page directly inside the help folder, and builds the paths of that folder and
 * its pages.
 */
#include "app/address_policy.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/paths.h"

namespace {

constexpr int kEnglish = 1033;

bool IsShippedHelpPage(const QUrl& url, const QString& helpFolder) {
  // A host in a file address means a network share, so it is refused before the disk is asked.
  if (!url.isLocalFile() || !url.host().isEmpty() || url.hasQuery()) return false;
  const QFileInfo page(url.toLocalFile());
  const QString folder = QFileInfo(helpFolder).canonicalFilePath();
  // Resolved, so that neither ".." nor a symbolic link leads out of the help folder.
  const QString path = page.canonicalFilePath();
  if (folder.isEmpty() || path.isEmpty() || !page.isFile()) return false;
  // For a folder /app/help, /app/help/index.html passes while /app/help/old/index.html fails, its
  // parent being /app/help/old; the ending must be lower case.
  return QFileInfo(path).absolutePath() == folder && path.endsWith(QStringLiteral(".html"));
}

}  // namespace

QString ShippedHelpFolder() {
  return QString::fromStdString(ProgramFolder()) + QStringLiteral("/help");
}

QString HelpPagePath(int languageId) {
  const QString folder = ShippedHelpFolder();
  if (languageId != kEnglish) {
    const QString translated = folder + QStringLiteral("/index.%1.html").arg(languageId);
    if (QFileInfo::exists(translated)) return translated;
  }
  return folder + QStringLiteral("/index.html");
}

bool MayOpenAddress(const QUrl& url, const QString& helpFolder) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
    return !url.host().isEmpty();
  }
  if (scheme == QStringLiteral("mailto")) return !url.path().isEmpty();
  if (scheme == QStringLiteral("file")) return IsShippedHelpPage(url, helpFolder);
  return false;
}
