#pragma once
// What a conversion asks of the document processor: the output format and the choices that
// decide how its pages are converted. The driver fills one and hands it to the processor before
// opening a document and again before each page (the marked areas change from page to page).
#include <chrono>
#include <string>
#include <vector>

#include "foundation/wstring.h"
#include "model/layout_mode.h"
#include "model/output_format.h"

struct CPageArea;

// Longest time one page may take before it is abandoned and an empty page stands in: far above
// what any real page needs, short enough that a hostile page cannot hold up a batch.
constexpr std::chrono::milliseconds kPageTimeLimit{60000};

struct ProcessorSettings {
  OutputFormat format{};  // none until a job chooses one: no format's own steps run
  LayoutMode layoutMode = LayoutMode::kAsExtracted;  // how Word-like outputs lay pages out
  bool ocrEnabled = false;
  std::string ocrLanguage = "eng";
  int rotationCorrection = 0;  // degrees OCR page pictures are turned by
  int imageDpi = 0;            // resolution of the page pictures of a picture output
  bool epubTablesAsPictures = false;
  bool epubKeepImages = false;
  // False keeps every converted page alive until Close. Every writer copies what it needs of a
  // page while it is written, so the converter drops each page once the next one starts.
  bool dropPreviousPage = true;
  // Tables come from the user's marked areas instead of the automatic detection.
  bool useMarkedTableAreas = false;
  std::vector<CPageArea*> markedImageAreas;  // not owned
  std::vector<CPageArea*> markedTableAreas;  // not owned
  WString fontOverride;                      // every word's font when not empty
  // A page still being converted after this long is abandoned (zero or less: no limit).
  std::chrono::milliseconds pageTimeLimit = kPageTimeLimit;
};

// Which steps a format's pages go through, named once so that no pass tests format numbers.
// Every page is a picture; there is no text to find.
inline bool MakesPagePictures(OutputFormat format) { return format == kFormatJpeg; }
// Underlines from rules and the table passes run for the formats that lay out tables.
inline bool RunsTablePasses(OutputFormat format) {
  switch (format) {
    case kFormatDocx:
    case kFormatPptx:
    case kFormatXlsx:
    case kFormatCsv:
    case kFormatHtml:
    case kFormatRtf:
    case kFormatDoc: return true;
    default: return false;
  }
}
// The sheet and plain-text outputs carry no pictures: nothing is cut out of the page render.
inline bool CropsPictures(OutputFormat format) {
  return format != kFormatXlsx && format != kFormatCsv && format != kFormatTxt;
}
// Formats whose first page resets the page picture record (and its picture path) once the page
// is converted.
inline bool ResetsPictureRecordOnFirstPage(OutputFormat format) {
  switch (format) {
    case kFormatDocx:
    case kFormatPptx:
    case kFormatXlsx:
    case kFormatEpub:
    case kFormatDoc: return true;
    default: return false;
  }
}
