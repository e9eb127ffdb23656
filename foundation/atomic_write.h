#pragma once
// Replacing a file so that readers see either the old or the new content, never a torn one,
// and a failed write leaves the old file as it was.
#include <sys/types.h>
#include <string>
#include <string_view>

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`. The new file gets `mode` less the umask, or exactly `mode` when `exactMode` is set.
// Returns false (and leaves no temporary file behind) when any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                         bool exactMode);
