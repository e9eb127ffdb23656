// The package working folder shared by both spreadsheet paths.
#include "writers/xlsx/sheet_package_folder.h"

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/zip.h"

bool CSheetPackageFolder::Prepare(const WriterJob& job) {
  Remove();
  // Never work at the file-system root: without a temporary folder there is no working folder.
  const WString temp = job.tempFolder.empty() ? SystemTempFolderW() : job.tempFolder;
  if (temp.empty()) return false;
  folder_ = temp + u"/TempCreateDir";
  DeleteFolderTree(folder_);
  templatesCopied_ = CopyFolderTree(job.programFolder + u"/Resource/XlsxRes", folder_);
  return true;
}

bool CSheetPackageFolder::Finish(const WString& outputPath, bool partsWritten) {
  // A workbook without its templates or with a missing part would not open: it then does not
  // replace the output at all.
  const bool written =
      templatesCopied_ && partsWritten && ZipFolderToFile(outputPath, folder_) == ZipResult::kOk;
  Remove();
  return written;
}

void CSheetPackageFolder::Remove() {
  if (!folder_.empty()) DeleteFolderTree(folder_);
  folder_.clear();
  templatesCopied_ = false;
}
