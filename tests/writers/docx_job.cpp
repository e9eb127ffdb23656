/*
 * Fills in a writer job from plain test values and takes the Word writer through it from start to
 * finish, and builds the smaller context for tests that check markup without a writer.
 */
#include "writers/docx_job.h"

#include <filesystem>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "writers/docx/docx_writer.h"

namespace fixture {

bool WriteWordJob(const std::vector<std::unique_ptr<nsPDFData::CTextPage>>& pages,
                  const std::string& outputPath, const std::string& tempFolder,
                  const std::vector<int>& pdfPages, int declaredPageCount) {
  // The overload taking an error code does not throw when the folder cannot be made.
  std::error_code ignored;
  std::filesystem::create_directories(tempFolder, ignored);
  WriterJob job;
  job.outputPath = Utf8ToWide(outputPath);
  // Zero is a valid declared count; only a negative one falls back to the number of pages.
  job.pageCount = declaredPageCount >= 0 ? declaredPageCount : static_cast<int>(pages.size());
  job.pdfPages = pdfPages;
  job.programFolder = ProgramFolderW();
  job.tempFolder = Utf8ToWide(tempFolder);
  CDocxWriter writer;
  writer.Begin(job);
  for (std::size_t i = 0; i < pages.size(); ++i) writer.AddPage(*pages[i], static_cast<int>(i) + 1);
  return writer.End();
}

DocxJobContext JobContext(int pageCount, const WString& workFolder) {
  DocxJobContext job;
  job.pageCount = pageCount;
  job.workFolder = workFolder;
  return job;
}

}  // namespace fixture
