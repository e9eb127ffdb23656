#pragma once
// Replacing a file so that readers see either the old or the new content, never a torn one,
// and a failed write leaves the old file as it was.
#include <sys/types.h>
#include <string>
#include <string_view>

// How the new file's permissions follow from the `mode` asked for: less the process's umask, as
// for any file the user's programs make, or exactly (private files that must stay private).
enum class FileModeRule { kLessUmask, kExact };

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`. Returns false (and leaves no temporary file behind) when any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                         FileModeRule modeRule);

// A scratch file in the folder of `path`, already removed from the folder: it lives as long as
// the returned descriptor and leaves nothing behind. -1 when it cannot be made.
int OpenScratchFileBeside(const std::string& path);

// Like WriteFileAtomically, for a file made of `head`, everything in the scratch file
// `scratchFd` from its start (copied in pieces, so it never needs to fit in memory) and `tail`.
bool WriteFileAtomicallyAround(const std::string& path, std::string_view head, int scratchFd,
                               std::string_view tail, mode_t mode, FileModeRule modeRule);
