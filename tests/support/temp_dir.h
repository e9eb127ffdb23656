#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.
#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The folder of the sample PDFs (tests/samples/make_samples.py prints them into the build tree):
// BREVIK_SAMPLES, else the folder the build names; empty when it is not there.
std::filesystem::path SamplesDir();
// The folder of the Office Open XML schemas (wml.xsd and the rest), found the same way:
// BREVIK_OOXML_SCHEMAS, else the folder configured in CMake; empty when not there.
std::filesystem::path OoxmlSchemasDir();
