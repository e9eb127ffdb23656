#pragma once
// Additions to fixture PDFs for the text and link tests: annotations put on a saved file's page.
#include <filesystem>
#include <string>
#include <vector>

// Rewrites the PDF at `path` with the given annotation dictionaries (PDF object text) added to
// page `page` (0-based). In an annotation "@P<n>" stands for a reference to page n (0-based), as
// go-to destinations need. Throws std::runtime_error on failure.
void AddPageAnnotations(const std::filesystem::path& path, int page,
                        const std::vector<std::string>& annotations);

// A stream to add with AddPageFont: its dictionary (PDF object text) and its bytes.
struct FixtureStream {
  std::string dictionary;
  std::string data;
};

// Rewrites the PDF at `path` with a font under /Font /<resourceName> of page `page`. In the font
// object text, "@S<n>" stands for a reference to streams[n] and "@O<n>" for one to objects[n]
// (further dictionaries, such as a font descriptor or a descendant font, which may themselves
// name streams with "@S<n>"). Throws std::runtime_error on failure.
void AddPageFont(const std::filesystem::path& path, int page, const std::string& resourceName,
                 const std::string& font, const std::vector<std::string>& objects,
                 const std::vector<FixtureStream>& streams);
