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

// Removes the temporary folders that this user's ended (killed) runs left in $TMPDIR or /tmp.
// Folders of running processes are left alone.
void RemoveTemporaryFoldersOfEndedRuns();

// The file-system name of a wide path. False for an empty path and for one holding a NUL, which
// would otherwise name a different file.
bool NativePath(const WString& path, std::string& out);
