#pragma once
// Additions to fixture PDFs for the text and link tests: annotations put on a saved file's page.
#include <filesystem>
#include <string>
#include <vector>

// Rewrites the PDF at `path` with the given annotation dictionaries (PDF object text) added to
// page `page` (0-based). In an annotation "@P<n>" stands for a reference to page n (0-based), as
// go-to destinations need. Throws std::runtime_error on failure.
void AddPageAnnotations(const std::filesystem::path& path, int page, const std::vector<std::string>& annotations);
