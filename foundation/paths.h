#pragma once
// Where the program lives and where it keeps its temporary files, and how wide paths reach the
// file system (UTF-8 names).
#include <string>

#include "foundation/wstring.h"

// The folder of the running executable, without a trailing slash; empty when it cannot be read.
const std::string& ProgramFolder();
WString ProgramFolderW();

// The process's private temporary folder: made on first use with mkdtemp under $TMPDIR (when it
// names an existing folder by an absolute path, else /tmp), mode 0700, and removed with everything
// in it, links not followed, when the process exits (not when a forked child exits). Empty when
// it cannot be made (a later call tries again). Safe to call from any thread.
std::string SystemTempFolder();
WString SystemTempFolderW();
// Removes the process's temporary folder now, as its exit would (for a process that must end
// without running its exit handlers).
void RemoveSystemTempFolder();

// Removes the temporary folders that this user's ended (killed) runs left in $TMPDIR or /tmp.
// Folders of running processes are left alone.
void RemoveTemporaryFoldersOfEndedRuns();

// File names are bytes; wide paths carry them whole. A name's UTF-8 is read as text, and each
// byte that is not part of well-formed UTF-8 is kept as a lone surrogate, so that any name the
// system allows converts back to the very same bytes.
WString PathFromNative(const std::string& bytes);
// The file-system name of a wide path: PathFromNative undone. False for an empty path, for one
// holding a NUL (it would name a different file) and for one holding a lone surrogate that
// stands for no byte.
bool NativePath(const WString& path, std::string& out);
// The path as people read it, in UTF-8: the bytes that are not text shown as \xE9.
std::string ReadablePath(const WString& path);
