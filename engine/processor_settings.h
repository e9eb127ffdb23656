#pragma once
// What a conversion asks of the document processor: the profile of its output and the choices
// that decide how its pages are converted. The driver fills one and hands it to the processor
// before opening a document and again before each page (the marked areas change from page to page).
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "foundation/wstring.h"
#include "model/layout_mode.h"
#include "model/output_profile.h"

struct CPageArea;

// Longest time one page may take before it is abandoned and an empty page stands in: far above
// what any real page needs, short enough that a hostile page cannot hold up a batch.
constexpr std::chrono::milliseconds kPageTimeLimit{60000};
// Longest time opening a document may take (reading, repairing a damaged file, counting its
// pages): a real file of gigabytes is read in well under this, a hostile one is given up.
constexpr std::chrono::milliseconds kOpenTimeLimit{120000};
// The PDF library memory one job may hold, its own blocks and the decoded resources it left in
// the shared store: the largest page picture with its copies (about 340 MB), the capture raster
// (150 MB) and the resource store (64 MB) leave more than a third of it for the pictures a page
// decodes, and the library's process-wide budget keeps room for a second job beside it.
constexpr std::size_t kJobMemoryBudget = std::size_t(1) << 30;

struct ProcessorSettings {
  OutputProfile output;                              // what the job's output needs of the passes
  LayoutMode layoutMode = LayoutMode::kAsExtracted;  // how Word-like outputs lay pages out
  bool ocrEnabled = false;
  std::string ocrLanguage = "eng";
  int rotationCorrection = 0;  // degrees OCR page pictures are turned by
  int imageDpi = 0;            // resolution of the page pictures of a picture output
  // False keeps every converted page alive until Close. Every writer copies what it needs of a
  // page while it is written, so the converter drops each page once the next one starts.
  bool dropPreviousPage = true;
  // A converted page is handed back while its pictures are still being painted on the picture
  // workers, so they overlap the next page; see ConversionSession::ProcessPage.
  bool picturesOverlapNextPage = false;
  // Tables come from the user's marked areas instead of the automatic detection.
  bool useMarkedTableAreas = false;
  std::vector<CPageArea*> markedImageAreas;  // not owned
  std::vector<CPageArea*> markedTableAreas;  // not owned
  WString fontOverride;                      // every word's font when not empty
  // A page still being converted after this long is abandoned (zero or less: no limit).
  std::chrono::milliseconds pageTimeLimit = kPageTimeLimit;
  // Opening the document is abandoned after this long (zero or less: no limit); a cancel ends it
  // at once either way.
  std::chrono::milliseconds openTimeLimit = kOpenTimeLimit;
  // The PDF library memory the job may hold, from its opening to its last page; a job that
  // needs more is abandoned.
  std::size_t memoryBudget = kJobMemoryBudget;
};
