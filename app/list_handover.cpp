/*
 * Saves the file list as JSON in the temporary folder and rebuilds it from there in a later start.
 * WriteHandedOverList stores path, page range and options for each entry and returns the file's
 * name; TakeHandedOverList checks such a name with IsHandedOverListFile, reads the file, deletes
 * it and decodes the entries. The writing and reading helpers come in pairs that share their JSON
 * keys: a key renamed on one side only is not reported, it just reads as a default.
 */
#include "app/list_handover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include "app/core/file_entry_list.h"
#include "app/core/format_names.h"

namespace {

// A handed-over list larger than this is not ours: a long list of paths stays far below it.
constexpr qint64 kMaxListBytes = qint64{16} << 20;
// A handed-over list is named brevik-list-XXXXXX.json in the temporary folder.
constexpr char kListFilePrefix[] = "brevik-list-";
constexpr char kListFileSuffix[] = ".json";

// The formats the window offers.
bool IsOfferedFormat(int format) { return !GetFormatName(format).empty(); }

QJsonObject SheetToJson(const SheetOptions& sheet) {
  return {{"method", static_cast<int>(sheet.method)},
          {"oneSheet", sheet.oneSheet},
          {"keepFormatting", sheet.keepFormatting},
          {"tablesOnly", sheet.tablesOnly}};
}

// Any method number other than kTablesByBorders gives kTablesByDataStructure, so no unknown number
// reaches the enum. A missing flag reads as false.
SheetOptions SheetFromJson(const QJsonObject& json) {
  SheetOptions sheet;
  sheet.method =
      json.value("method").toInt() == kTablesByBorders ? kTablesByBorders : kTablesByDataStructure;
  sheet.oneSheet = json.value("oneSheet").toBool();
  sheet.keepFormatting = json.value("keepFormatting").toBool();
  sheet.tablesOnly = json.value("tablesOnly").toBool();
  return sheet;
}

QJsonObject OptionsToJson(const ConversionOptions& options) {
  return {{"format", static_cast<int>(options.format)},
          {"layoutMode", static_cast<int>(options.layoutMode)},
          {"excel", SheetToJson(options.excel)},
          {"csv", SheetToJson(options.csv)},
          {"epubBlankLine", options.epubBlankLine},
          {"epubKeepImages", options.epubKeepImages},
          {"epubTablesAsImages", options.epubTablesAsImages},
          {"imageDpi", options.imageDpi},
          {"showPageNumbers", options.showPageNumbers},
          {"ocr", options.ocr},
          {"ocrLanguage", options.ocrLanguage},
          {"fontOverride", QString::fromStdU16String(options.fontOverride)},
          {"autoDetect", options.autoDetect}};
}

// Values outside their ranges fall back to the defaults of a new file.
ConversionOptions OptionsFromJson(const QJsonObject& json) {
  ConversionOptions options;
  const int format = json.value("format").toInt(static_cast<int>(kFormatDocx));
  // The number is cast only once it is known to be an offered format; otherwise the format of a
  // newly built ConversionOptions stays.
  if (IsOfferedFormat(format)) options.format = static_cast<OutputFormat>(format);
  options.layoutMode =
      json.value("layoutMode").toInt() == static_cast<int>(LayoutMode::kAsExtracted)
          ? LayoutMode::kAsExtracted
          : LayoutMode::kFlowing;
  options.excel = SheetFromJson(json.value("excel").toObject());
  options.csv = SheetFromJson(json.value("csv").toObject());
  // Passing the current value as the fallback keeps the new-file default when the key is missing
  // or has the wrong type.
  options.epubBlankLine = json.value("epubBlankLine").toBool(options.epubBlankLine);
  options.epubKeepImages = json.value("epubKeepImages").toBool(options.epubKeepImages);
  options.epubTablesAsImages = json.value("epubTablesAsImages").toBool(options.epubTablesAsImages);
  options.imageDpi = json.value("imageDpi").toInt(options.imageDpi);
  options.showPageNumbers = json.value("showPageNumbers").toBool();
  options.ocr = json.value("ocr").toBool();
  options.ocrLanguage = json.value("ocrLanguage").toInt(options.ocrLanguage);
  options.fontOverride = json.value("fontOverride").toString().toStdU16String();
  options.autoDetect = json.value("autoDetect").toBool(options.autoDetect);
  return options;
}

// Whether `path` names a list this program handed over: a regular file directly in the temporary
// folder, named as WriteHandedOverList names them. Anything else on the command line is neither
// read nor removed, so a mistyped switch cannot delete a user's file or hang on a pipe.
bool IsHandedOverListFile(const QString& path) {
  const QFileInfo info(path);
  // isFile follows symbolic links, so a link to a regular file has to be refused separately.
  if (!info.isFile() || info.isSymLink()) return false;
  const QString name = info.fileName();
  // Both folders are compared in canonical form, so a temporary folder that is itself reached
  // through a link still matches, while a file in one of its subfolders does not.
  return name.startsWith(QLatin1String(kListFilePrefix)) &&
         name.endsWith(QLatin1String(kListFileSuffix)) &&
         info.absoluteDir().canonicalPath() == QDir(QDir::tempPath()).canonicalPath();
}

}  // namespace

QString WriteHandedOverList(const CFileEntryList& entries, const QString& allPagesText) {
  QJsonArray files;
  for (int number = 1; number <= entries.Count(); ++number) {
    const CFileEntry* entry = entries.FindByNumber(number);
    // Entry numbers start at 1; a number without an entry is skipped and the rest keep their
    // order.
    if (!entry) continue;
    const QString range = QString::fromStdU16String(entry->PageRange());
    files.append(QJsonObject{{"path", QString::fromStdU16String(entry->SourcePath())},
                             {"pageRange", range == allPagesText ? QString() : range},
                             {"options", OptionsToJson(entry->Options())}});
  }
  // Nothing to hand over, so no file is created and the caller can leave the switch out.
  if (files.isEmpty()) return {};
  // QTemporaryFile makes the file readable and writable by its owner only.
  QTemporaryFile file(QDir::tempPath() + u'/' + QLatin1String(kListFilePrefix) +
                      QStringLiteral("XXXXXX") + QLatin1String(kListFileSuffix));
  // Otherwise the destructor would delete the file on return, before the next start could read it.
  // The failure path below therefore has to remove it itself.
  file.setAutoRemove(false);
  if (!file.open()) return {};
  const QByteArray bytes = QJsonDocument(QJsonObject{{"files", files}}).toJson();
  // write may only fill a buffer, so a full disk can first show at flush. Either failure removes
  // the partial file and returns an empty path.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    file.remove();
    return {};
  }
  // The name is read from the open file, where the XXXXXX of the template has been replaced by the
  // actual characters.
  return file.fileName();
}

std::vector<HandedOverFile> TakeHandedOverList(const QString& path) {
  std::vector<HandedOverFile> list;
  if (!IsHandedOverListFile(path)) return list;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return list;
  // The limit is 16 << 20 = 16777216 bytes, and a file of exactly that size is still read. A
  // larger one yields no bytes, which parse to a null document and so to an empty list.
  const QByteArray bytes = file.size() <= kMaxListBytes ? file.readAll() : QByteArray();
  file.close();
  // Removed before parsing, so a damaged or oversized list is used up as well and is not met again
  // by another start.
  file.remove();
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  // A null document, a missing "files" key or a value that is not an array all end as an empty
  // array, so damaged input needs no separate check.
  for (const QJsonValue& value : document.object().value("files").toArray()) {
    const QJsonObject json = value.toObject();
    HandedOverFile handed;
    handed.path = json.value("path").toString();
    // An element that is not an object also arrives here with an empty path; it is dropped and the
    // remaining files are still restored.
    if (handed.path.isEmpty()) continue;
    handed.pageRange = json.value("pageRange").toString();
    handed.options = OptionsFromJson(json.value("options").toObject());
    list.push_back(std::move(handed));
  }
  return list;
}
