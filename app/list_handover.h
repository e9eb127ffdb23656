#pragma once
// Hands the file list to the program's next start when the interface language changes: the
// files in their order with their page ranges, output formats and conversion options are written
// to a private file (mode 0600) whose path goes on the new start's command line, which reads it
// once and removes it. Passwords are not written anywhere: a locked file comes back locked, and
// the marked areas and page turns of a file are not kept either.
#include <QString>
#include <vector>

#include "app/core/conversion_options.h"

class CFileEntryList;

struct HandedOverFile {
  QString path;
  QString pageRange;  // empty for all pages (the all-pages text is the old language's)
  ConversionOptions options;
};

// The command-line switch that names the handed-over list.
inline constexpr char kRestoreListSwitch[] = "--restore-list";

// Writes the list into a new private file; returns its path, or empty when there is nothing to
// hand over or the file could not be written.
QString WriteHandedOverList(const CFileEntryList& entries, const QString& allPagesText);
// Reads and deletes the file; an unreadable or damaged file gives nothing, and a path that is not
// a handed-over list in the temporary folder is left alone.
std::vector<HandedOverFile> TakeHandedOverList(const QString& path);
