// Folder creation for the table path: the package's part folders and the CSV output folder.
#include "writers/xlsx/sheet_folders.h"

#include <filesystem>
#include <system_error>

#include "foundation/paths.h"

bool MakeFolderPath(const WString& path) {
  std::string native;
  if (!NativePath(path, native)) return false;
  std::error_code error;
  std::filesystem::create_directories(native, error);
  return std::filesystem::is_directory(native, error);
}
