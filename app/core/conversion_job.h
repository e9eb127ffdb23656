#pragma once
// One queued conversion: everything the worker needs to convert one file, copied out of the
// file entry on the main thread so that the worker never reads the entry list.
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/file_entry.h"
#include "app/core/output_naming.h"
#include "app/core/page_losses.h"
#include "foundation/wstring.h"
#include "model/layout_mode.h"
#include "pipeline/page_pipeline.h"

struct CConversionJob {
  WString sourcePath;
  WString outputPath;      // the output file, or the output folder for CSV and page pictures
  WString title;           // the PDF's name without its last four characters (EPUB book title)
  std::vector<int> pages;  // 1-based page numbers in conversion order
  WString userPassword;    // empty when the file is not locked
  WString ownerPassword;
  OutputFormat format = kFormatDocx;
  LayoutMode layoutMode = LayoutMode::kFlowing;
  bool epubBlankLine = false;
  bool epubKeepImages = false;
  bool epubTablesAsImages = false;
  int imageDpi = 0;
  int row = 0;  // the entry's 1-based list number
  TableMethod sheetMethod = kTablesByDataStructure;
  bool oneSheet = false;
  bool keepFormatting = false;
  bool tablesOnly = false;
  bool showPageNumbers = false;
  // The grid builders table detection may use beside the border builder (set by area marking).
  TableGridOptions tableGrids;
  bool ocr = false;
  std::string ocrLanguage;  // "eng", "deu", ...
  WString fontOverride;
  bool autoDetect = false;
  // Per entry of `pages`: that page's areas, rotation and detection bit when the job was built.
  std::vector<PageSettings> pageSettings;
  // The name rule of the output, so that a name taken while the job runs moves to the next "(n)".
  OutputTarget target;
};

// Results of a job and the kinds of progress reports.
enum ConvertKind : int {
  kConvertDone = 0,
  kConvertFailed = 1,
  kConvertCancelled = 2,
  kConvertProgress = 3,
};

struct ConvertProgress {
  int row = 0;
  int kind = kConvertProgress;
  float fraction = 0;  // 0..1 for progress, 0 otherwise
  WString outputPath;  // for done: where the output was written
  // For a result: one plain sentence saying why the job failed or what a done job lost; empty
  // when there is nothing to say.
  WString reason;
  int emptyPages = 0;  // for done: pages that stand in empty because they could not be converted
  std::vector<PageLosses> lostPages;  // for done: those pages by cause
  // For done: the pages kept without pictures that could not be drawn, ascending.
  std::vector<int> picturesNotDrawn;
  // For done: the pages kept with what could be read of their damaged content, ascending.
  std::vector<int> readInPart;
};

// Receives every report of the worker, on the worker thread. A result (done, failed,
// cancelled) is answered before the worker takes the next job, so the receiver may queue that
// job from inside the call.
class ConvertListener {
 public:
  virtual ~ConvertListener() = default;
  virtual void OnConvertProgress(const ConvertProgress& progress) = 0;
};

// What a running conversion may ask of the converter.
class JobControl {
 public:
  virtual ~JobControl() = default;
  virtual void ReportProgress(int row, float fraction) = 0;
  // True when the user asked to cancel; also drops any job still queued.
  virtual bool CheckCancel() = 0;
  virtual void AddNoTextFile(const WString& sourcePath) = 0;
};

struct JobOutcome {
  int result = kConvertFailed;  // kConvertDone, kConvertFailed or kConvertCancelled
  WString outputPath;           // the published output when done
  // Why the job failed (one sentence naming the file, folder or system error), or for a done
  // job what it lost; empty otherwise.
  WString reason;
  int emptyPages = 0;                 // pages that stand in empty in a done output
  std::vector<PageLosses> lostPages;  // those pages by cause
  // The pages kept without pictures that could not be drawn, ascending.
  std::vector<int> picturesNotDrawn;
  // The pages kept with what could be read of their damaged content, ascending.
  std::vector<int> readInPart;
};

// Converts one job on the worker thread.
class JobDriver {
 public:
  virtual ~JobDriver() = default;
  // Called once on the starting thread before the worker exists (fonts, callbacks, folders).
  virtual void Prepare() {}
  virtual JobOutcome ConvertJob(const CConversionJob& job, JobControl& control) = 0;
  // Called when the user cancels: stops the page being converted now rather than at the next
  // check, and every page after it until ResumePages. Called while no job runs: the jobs of a
  // new batch are let through again.
  virtual void InterruptPages() {}
  virtual void ResumePages() {}
};

// Fills a job from an entry as the main window does when the row's turn comes: chooses and
// claims the output name (creating the folder of folder outputs) and stores it in the entry.
// False when no output name could be had; the entry is then unchanged.
bool BuildConversionJob(CFileEntry& entry, const WString& outputFolder, const WString& allPagesText,
                        CConversionJob& job);
