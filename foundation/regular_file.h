#pragma once
// Opening files that come from outside the program (an input PDF, the settings file, a
// template) so that a named pipe, a device or a folder in their place can neither block the
// program nor feed it bytes without end: the file is opened without blocking, checked to be a
// regular file before a byte is read, and read only up to a cap the caller chooses.
#include <cstdint>
#include <string>

enum class RegularFileStatus {
  kOk,
  kMissing,     // no file of that name
  kNotRegular,  // a named pipe, device, socket or folder
  kTooLarge,    // larger than the cap the caller gave
  kUnreadable,  // any other failure to open or read
};

// True when `path` names something other than a regular file (symbolic links followed). Asks
// the file system only, never opens anything, so it is safe on a named pipe. False for a
// missing path.
bool IsNonRegularFile(const std::string& path);

// Opens `path` for reading, following symbolic links, and returns the descriptor (in blocking
// mode, close-on-exec) only when it names a regular file; -1 otherwise, with `status` saying why.
int OpenRegularFileForReading(const std::string& path, RegularFileStatus& status);

// Reads the whole regular file into `bytes`. A file larger than `maxBytes` is refused before
// anything is read, and also when it grows past the cap while it is read; `bytes` is then empty.
RegularFileStatus ReadRegularFileCapped(const std::string& path, std::int64_t maxBytes,
                                        std::string& bytes);

// What tells one version of a file from another: where it lives (device and inode), its size and
// when its content last changed. A file rewritten in place, even at the same size, gets a new
// time; one merely renamed or unlinked keeps it (the status-change time would not).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = -1;  // -1: unknown
  std::int64_t modifiedNs = 0;
  bool Known() const { return size >= 0; }
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the open file `fd`; unknown (size -1) when the system cannot tell it.
FileIdentity IdentityOfOpenFile(int fd);
