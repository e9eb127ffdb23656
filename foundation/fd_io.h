#pragma once
// Whole reads and writes on an open file descriptor: the system calls may move fewer bytes than
// asked, or be interrupted by a signal, and the scratch files that hold a job's text must get
// every byte.
#include <cstddef>
#include <cstdint>
#include <string_view>

// Writes all of `text` at the file's position; false on an error.
bool WriteAllToFd(int fd, std::string_view text);
// Reads exactly `size` bytes at `offset` into `to`; false on an error or an early end.
bool ReadAllAtFd(int fd, char* to, std::size_t size, std::uint64_t offset);
