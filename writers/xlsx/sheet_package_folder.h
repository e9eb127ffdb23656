#pragma once
// The working folder of a workbook package: made fresh below the temporary folder with the
// templates of Resource/XlsxRes copied into it, zipped into the output when the job ends, and
// removed in every case.
#include "foundation/wstring.h"
#include "writers/common/writer_job.h"

class CSheetPackageFolder {
 public:
  // False when there is no temporary folder to work in.
  bool Prepare(const WriterJob& job);
  const WString& Path() const { return folder_; }
  // Zips the folder into `outputPath` when the templates and every part are in it, then removes
  // the folder. False when the workbook was not written.
  bool Finish(const WString& outputPath, bool partsWritten);
  void Remove();

 private:
  WString folder_;
  bool templatesCopied_ = false;
};
