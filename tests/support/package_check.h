#pragma once
// Reading a written .docx back: its entries, its XML parts and the package rules a reader
// relies on.
#include <map>
#include <string>
#include <vector>

namespace fixture {

// Entry name -> bytes; folder entries (ending in "/") map to empty bytes. Empty when the file
// is not a readable ZIP archive.
std::map<std::string, std::string> ReadZip(const std::string& path);

// Problems of a package, one line each; empty when every part is well-formed XML, every
// internal relationship target exists and [Content_Types].xml gives every part a type.
std::vector<std::string> PackageProblems(const std::map<std::string, std::string>& entries);

// The number of non-overlapping occurrences of `needle` in `text`.
int CountOf(const std::string& text, const std::string& needle);

// The paths of the folders directly inside `folder`: the package working folders a writer left
// behind in its temporary folder. Empty when there are none or `folder` does not exist.
std::vector<std::string> FoldersIn(const std::string& folder);

}  // namespace fixture
