#pragma once
// Packs a working folder (the tree of a DOCX, PPTX, XLSX or EPUB package) into a ZIP file.
#include <string>

#include "foundation/wstring.h"

// 0 success, or one of the codes below, or the errno of a failed replacement of the output.
using ZipFolderResult = int;

namespace ZipResult {
constexpr ZipFolderResult kOk = 0;
// The archive could not be created, or a folder could not be listed.
constexpr ZipFolderResult kCannotCreate = -1;
// The folder that should hold the output does not exist.
constexpr ZipFolderResult kPathNotFound = 3;
// A bad argument: an entry name that is not UTF-8 or too long for the format, a missing first
// entry, a path holding NUL.
constexpr ZipFolderResult kBadArgument = 0x10000;
// Writing the archive failed (full disk, I/O error).
constexpr ZipFolderResult kWriteError = 0x400;
// A file of the folder could not be opened or read.
constexpr ZipFolderResult kReadError = 0x800;
}  // namespace ZipResult

// Writes a ZIP archive of everything below `folder` to `outputPath`.
//
// Entries are named relative to the folder, with "/" between parts and UTF-8 names (flag bit 11).
// Depth first: each folder's entries sorted by name, ignoring case (bytes compared with ASCII
// letters as capitals; names equal but for case by their bytes), so the order is the same on
// every machine; a subfolder gives an entry "a/" followed at once by its contents.
// The folder itself has no entry. Files are compressed with DEFLATE level 8, except names ending,
// in any case, in .Z .zip .zoo .arc .lzh .arj .gz .tgz .jpg .jpeg .png, which are stored.
// Symbolic links and special files are left out.
//
// `firstEntry`, when given, names a file directly inside the folder that goes first and is stored
// uncompressed (an EPUB's "mimetype"); it is then not repeated in its sorted place.
//
// The archive is written beside the output under a temporary name and renamed over the output
// only when complete, so a failure leaves no partial file and an existing output as it was. An
// existing output that may not be replaced (a folder, a write-protected file) gives its errno.
ZipFolderResult ZipFolderToFile(const WString& outputPath, const WString& folder,
                                const WString& firstEntry = WString());

// The native name of a first entry: a file directly inside the folder. False when it is not one
// (a path, "." or ".."); an empty entry gives an empty name.
bool NativeZipFirstEntry(const WString& firstEntry, std::string& native);
