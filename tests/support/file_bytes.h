#pragma once
// Whole files read and written as bytes, for tests that check what was written where.
#include <filesystem>
#include <string>

// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Replaces the file with `bytes`.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
