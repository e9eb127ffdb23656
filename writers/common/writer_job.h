#pragma once
// What a writer is told of its job when it begins: where its output goes, how many positions
// the job has and which PDF page each holds, and the folders and measuring function of the
// program. The converter fills it from its own job; writers never see the converter's types.
#include <vector>

#include "foundation/measure.h"
#include "foundation/wstring.h"

class WriteFailureLog;

struct WriterJob {
  // File formats: a not-yet-existing file, published under the job's name afterwards. Folder
  // formats: the job's own folder.
  WString outputPath;
  int pageCount = 0;
  // PDF page number of every position of the job, for links between pages. Empty: the job
  // converts the document from its first page without gaps.
  std::vector<int> pdfPages;
  // Text output starts every page with a separator line naming the position.
  bool showPageNumbers = false;
  WString title;  // the book title of e-books
  // E-books: a blank line after every paragraph.
  bool blankLineAfterParagraph = false;
  WString programFolder;  // holds Resource/
  WString tempFolder;     // the process's private temporary folder; empty: the system's
  // The pages were read by OCR: they carry no spacing of their own and their writers lay them
  // out from the words' boxes.
  bool ocr = false;
  // Measures text for writers that size boxes or spaces by their text.
  TextMeasureCallback measure = nullptr;
  // Where the writer notes a picture, part or page file it could not write (null: nowhere); the
  // job then fails naming that file.
  WriteFailureLog* writeFailures = nullptr;
};

// The job position (1-based) that holds PDF page `pdfPage`, or 0 when the job does not convert
// that page: links between pages point to positions of the output, not to PDF pages.
inline int JobPositionOfPage(const std::vector<int>& pdfPages, int pageCount, int pdfPage) {
  if (pdfPage < 1) return 0;
  if (pdfPages.empty()) return pdfPage <= pageCount ? pdfPage : 0;
  for (std::size_t i = 0; i < pdfPages.size(); ++i) {
    if (pdfPages[i] == pdfPage) return static_cast<int>(i) + 1;
  }
  return 0;
}
