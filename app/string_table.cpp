/*
 * Reads language files into hash tables and answers text lookups from two of them, the current
 * language first and English second. LoadUiStrings must run before Tr, which until then returns
 * the bare key.
 */
#include "app/string_table.h"

#include <QFile>

#include "foundation/paths.h"

bool StringTable::Load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Cleared only once the file is open, so a failed load keeps the old texts.
  texts_.clear();
  const QString all = QString::fromUtf8(file.readAll());
  for (const QString& line : all.split(u'\n')) {
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype eq = line.indexOf(u'=');
    // Skips lines without a key; only the first '=' splits, so "a=b=c" gives "b=c".
    if (eq <= 0) continue;
    QString value = line.mid(eq + 1);
    if (value.endsWith(u'\r')) value.chop(1);
    value.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    texts_.insert(line.left(eq), value);
  }
  return true;
}

QString StringTable::Get(const QString& key) const { return texts_.value(key, key); }

QString StringTable::PathFor(int languageId) {
  return QString::fromStdString(ProgramFolder()) + QStringLiteral("/strings/") +
         QString::number(languageId) + QStringLiteral(".txt");
}

namespace {
StringTable& Current() {
  static StringTable table;
  return table;
}
StringTable& English() {
  static StringTable table;
  return table;
}
}  // namespace

void LoadUiStrings(int languageId) {
  English().Load(StringTable::PathFor(1033));
  if (!Current().Load(StringTable::PathFor(languageId))) Current() = English();
}

QString Tr(int number) { return Tr(QString::number(number).toUtf8().constData()); }

QString Tr(const char* key) {
  const QString k = QString::fromUtf8(key);
  // Get never reports a gap, so Has must be asked first.
  if (Current().Has(k)) return Current().Get(k);
  return English().Get(k);
}
