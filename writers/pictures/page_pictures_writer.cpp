// Page pictures: each rendered page is copied under a temporary name and renamed into place,
// so that the job's folder never holds a torn picture.
#include "writers/pictures/page_pictures_writer.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "foundation/write_failure.h"

bool CPagePicturesWriter::Begin(const WriterJob& job) {
  outputFolder_ = job.outputPath;
  copyFailed_ = false;
  writeFailures_ = job.writeFailures;
  return true;
}

void CPagePicturesWriter::AddPage(nsPDFData::CTextPage& page, int position) {
  errno = 0;
  if (CopyPageImage(outputFolder_, position, page)) return;
  copyFailed_ = true;
  // A page without a picture to copy failed earlier, where its picture was made.
  if (writeFailures_ != nullptr && !page.picturePath.empty())
    writeFailures_->Note(outputFolder_ + u"/" + IntToWString(10, position) + u".jpeg", errno);
}

bool CPagePicturesWriter::CopyPageImage(const WString& outputFolder, int position,
                                        const nsPDFData::CTextPage& page) {
  std::string source, destination;
  if (!NativePath(page.picturePath, source) ||
      !NativePath(outputFolder + u"/" + IntToWString(10, position) + u".jpeg", destination)) {
    return false;
  }
  // Whatever stood at the destination (even a symbolic link) is replaced, never written
  // through.
  const std::string partial = destination + ".part";
  std::error_code error;
  std::filesystem::remove(partial, error);
  if (!CopyFileContents(source, partial)) return false;  // the rendered picture stays
  std::filesystem::rename(partial, destination, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return false;  // the rendered picture stays
  }
  std::filesystem::remove(source, error);
  return true;
}
