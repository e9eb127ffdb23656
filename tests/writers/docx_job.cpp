#include "writers/docx_job.h"

#include <filesystem>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "writers/docx/docx_writer.h"

namespace fixture {

bool WriteWordJob(const std::vector<std::unique_ptr<nsPDFData::CTextPage>>& pages,
                  const std::string& outputPath, const std::string& tempFolder,
                  const std::vector<int>& pdfPages, int declaredPageCount) {
  std::error_code ignored;
  std::filesystem::create_directories(tempFolder, ignored);
  CDocxWriter writer;
  CDocxWriter::Begin(ProgramFolderW(), Utf8ToWide(tempFolder), writer,
                     declaredPageCount >= 0 ? declaredPageCount : static_cast<int>(pages.size()),
                     kDocxModePackage, 1, Utf8ToWide(outputPath),
                     false);
  if (!pdfPages.empty()) CDocxWriter::SetJobPages(writer, pdfPages);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    CDocxWriter::AddPage(writer, *pages[i], static_cast<int>(i) + 1);
  }
  return CDocxWriter::End(writer);
}

}  // namespace fixture
