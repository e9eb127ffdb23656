/*
 * Makes temporary folders for tests and finds shared ones named by an environment variable or the
 * build.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

TempDir::TempDir() {
  std::filesystem::path pattern = std::filesystem::temp_directory_path() / "brevik-test-XXXXXX";
  std::string text = pattern.string();
  // mkdtemp writes the chosen name over the six X characters, so it needs a writable,
  // null-terminated copy.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken away the owner's rights on the folder, which would stop the removal; the
  // error codes keep both calls from throwing for file system errors.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// The folder an environment variable names, else the default; empty when it is not there.
std::filesystem::path SharedFolder(const char* variable, const char* fallback) {
  const char* env = std::getenv(variable);
  // A variable that is set wins even when its folder is missing: the result is then empty, not the
  // default.
  std::filesystem::path dir = env ? env : fallback;
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

}  // namespace

std::filesystem::path SamplesDir() {
  return SharedFolder("BREVIK_SAMPLES", BREVIK_SAMPLES_DEFAULT);
}

std::filesystem::path OoxmlSchemasDir() {
  return SharedFolder("BREVIK_OOXML_SCHEMAS", BREVIK_OOXML_SCHEMAS_DEFAULT);
}
