#pragma once
// Small file writers and folder operations with which the writers, the converter and the update
// check store their files. Paths are wide text, handed to the file system as UTF-8. Nothing
// throws; the writers answer true when every byte reached the file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/wstring.h"

// True when a file, folder or symbolic link of that name exists; false for an empty path.
bool FileExists(const WString& path);
bool FileExists(const std::string& path);

// Each writer creates the file or truncates an existing one, and adds no newline translation.

// The text as UTF-8 without a byte-order mark. An empty text gives false and touches no file.
bool WriteUtf8File(const WString& path, const WString& text);
// The bytes as they are. Empty bytes give false and touch no file.
bool WriteStringFile(const WString& path, const std::string& bytes);
// A byte-order mark and the text as UTF-8. An empty path gives false; an empty text gives a file
// holding only the mark.
bool WriteUtf8FileWithBom(const WString& path, const WString& text);
// The same two for text built as UTF-8, written as it is, without a conversion.
bool WriteUtf8File(const WString& path, std::string_view utf8);
bool WriteUtf8FileWithBom(const WString& path, std::string_view utf8);
// `count` bytes from `data` (0 gives an empty file).
bool WriteBufferFile(const WString& path, const void* data, std::size_t count);
// Copies the bytes of `source` into a new file `destination`, which must not exist yet. The copy
// gets the permissions of any new file of the user's (not the source's, which may be a private
// temporary file). On failure nothing is left at `destination`.
bool CopyFileContents(const std::string& source, const std::string& destination);

// Makes the folder and any missing folders above it. True when the folder is there afterwards,
// new or not.
bool MakeFolder(const WString& path);
// Copies the file `source` to `destination`, replacing a file of that name. False when nothing
// was copied.
bool CopyFileReplacing(const WString& source, const WString& destination);

// Removes the folder with everything below it, depth first. Symbolic links are removed as links;
// what they point to is never touched. Whatever cannot be removed stays, with the folders that
// hold it; nothing is reported. An empty path and "/" are ignored.
void DeleteFolderTree(const WString& folder);
void DeleteFolderTree(const std::string& folder);

// Copies the folder `source` with everything below it into `destination`, creating
// `destination` and its subfolders as needed and replacing files of the same names there.
// Symbolic links are neither followed nor copied, so a template tree cannot pull in a file from
// elsewhere. False when the source is not a folder or anything could not be copied; what was
// copied stays.
bool CopyFolderTree(const WString& source, const WString& destination);
bool CopyFolderTree(const std::string& source, const std::string& destination);
