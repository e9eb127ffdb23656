#pragma once
// The interface texts of one language: "key=value" lines (UTF-8) in strings/<language>.txt
// beside the program. Keys are the string numbers ("415") and dotted names ("excel.title").
#include <QHash>
#include <QString>
#include <QStringList>

class StringTable {
 public:
  // Replaces the table by the file's lines; false when the file cannot be read.
  bool Load(const QString& path);
  bool Has(const QString& key) const { return texts_.contains(key); }
  // The text of the key; the key itself when it is missing, so a gap shows rather than hides.
  QString Get(const QString& key) const;
  QString Get(int number) const { return Get(QString::number(number)); }
  QStringList Keys() const { return texts_.keys(); }

  // strings/<language>.txt beside the program.
  static QString PathFor(int languageId);

 private:
  QHash<QString, QString> texts_;
};

// The table of the interface language, with English behind it for any missing key.
void LoadUiStrings(int languageId);
// Shorthands for the current table.
QString Tr(int number);
QString Tr(const char* key);
