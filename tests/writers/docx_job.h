#pragma once
// Runs the Word writer over hand-built pages as the conversion driver would.
#include <memory>
#include <string>
#include <vector>

#include "model/page_model.h"
#include "writers/docx/page_markup.h"

namespace fixture {

// Begin, one page call per page, End; the program folder's Resource/ supplies the templates and
// tempFolder (created when missing) serves as the system temporary folder. End's result.
// declaredPageCount (default: the number of pages) is the count passed to Begin.
bool WriteWordJob(const std::vector<std::unique_ptr<nsPDFData::CTextPage>>& pages,
                  const std::string& outputPath, const std::string& tempFolder,
                  const std::vector<int>& pdfPages = {}, int declaredPageCount = -1);

// The job as the page markup sees it: `pageCount` positions from PDF page 1 without gaps (none:
// no page link resolves), pictures written below workFolder.
DocxJobContext JobContext(int pageCount = 0, const WString& workFolder = u"/nonexistent");

}  // namespace fixture
