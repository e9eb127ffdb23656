#pragma once
// The per-file driver: opens the PDF, converts every selected page and hands it to the writer
// of the job's format, reports progress twice per page, honours cancel requests, and publishes
// the output only when everything was written.
#include <chrono>
#include <cstddef>
#include <memory>

#include "app/core/conversion_job.h"
#include "app/core/job_page_budget.h"
#include "app/core/writer_table.h"
#include "engine/processor_settings.h"
#include "foundation/regular_file.h"
#include "foundation/write_failure.h"
#include "pipeline/page_pipeline.h"

class CDocProcessor;
class ConversionSession;
class SheetTableJoins;
struct FinishedPage;

class DocumentDriver final : public JobDriver {
 public:
  // `writers` picks the writer of each job; the default is the table of built writers. A page
  // still being converted after `pageTimeLimit` is abandoned and an empty page stands in.
  // Opening the document is given up after `openTimeLimit`. A job whose PDF library work would
  // hold more than `memoryBudget` bytes is abandoned.
  explicit DocumentDriver(WriterFactory writers = MakeOutputWriter,
                          std::chrono::milliseconds pageTimeLimit = kPageTimeLimit,
                          std::chrono::milliseconds openTimeLimit = kOpenTimeLimit,
                          std::size_t memoryBudget = kJobMemoryBudget);
  ~DocumentDriver() override;

  // Start-up on the main thread: folders, installed fonts and their coverage, the Korean
  // fallback face, the measuring function, the OCR data folder.
  void Prepare() override;
  JobOutcome ConvertJob(const CConversionJob& job, JobControl& control) override;
  // Stop the page being converted at once (any thread; the job then ends as cancelled), and let
  // the pages of later jobs through again.
  void InterruptPages() override;
  void ResumePages() override;

  // Uses these folders instead of the program's and the process's (tests: a program folder
  // without Resource/, a temporary folder that is full).
  void SetFolders(const WriterFolders& folders) { folders_ = folders; }

  // The OCR data folder: "tessdata" beside the program when present, else the system's.
  static std::string FindTessdataFolder(const std::string& programFolder);

 private:
  // Opens the document, converts every page into the writer and publishes the output.
  JobOutcome Run(const CConversionJob& job, JobControl& control, OutputWriter& writer,
                 const WString& writePath);
  // The processor's settings from the job, and from the page's own settings before each page.
  void ApplyJobSettings(const CConversionJob& job);
  void ApplyPageSettings(const CConversionJob& job, int pageNumber, const PageSettings& settings);
  // How the run over the pages ended.
  enum class PagesEnd {
    kAll,
    kCancelled,
    kWriteFailed,
    kSourceCut,
    kSourceChanged,
    kOverBudget,
    kBudgetSpent
  };
  // Converts the job's pages in turn and hands each to the writer, reporting progress twice per
  // page; clears noText when a page shows text and tells `budget` of every page given up. Stops
  // at a cancel, at the first picture or part file that could not be written, and when the
  // source is no longer the file `source` opened (cut short, the library would read the
  // missing part as nothing; rewritten in place, pages would mix two versions), and when the
  // job's memory budget is spent, or the budget of pages given up.
  PagesEnd ConvertPages(ConversionSession& session, const CConversionJob& job, JobControl& control,
                        OutputWriter& writer, const FileIdentity& source, bool& noText,
                        JobPageBudget& budget);
  // kSourceCut or kSourceChanged when the open source is no longer the file `source`, else kAll.
  PagesEnd CheckSource(const FileIdentity& source) const;
  // Hands a finished page to the writer, with the checks and the progress of ConvertPages; a
  // page whose pictures were lost is told to `budget`. `sheetJoins`, when given, marks the
  // page's table that goes on from the page before.
  PagesEnd WritePage(ConversionSession& session, const CConversionJob& job, JobControl& control,
                     OutputWriter& writer, const FinishedPage& finished, bool& noText,
                     JobPageBudget& budget, SheetTableJoins* sheetJoins);
  // The sentence of a writer that could not finish: the file it noted, else the system error
  // its last write left (`lastError`, an errno value or 0), else the folder that has no space or
  // takes no files.
  WString WriteFailureReason(const CConversionJob& job, const WString& writePath,
                             int lastError = 0) const;
  // Checks the written output and publishes it under its final name.
  JobOutcome Publish(const CConversionJob& job, JobControl& control, const WString& writePath,
                     bool noText);

  WriterFactory writers_;
  WriterFolders folders_;
  std::unique_ptr<CDocProcessor> engine_;
  ProcessorSettings settings_;  // kept from job to job, as the processor kept its own before
  // The files the running job's engine and writer could not write; cleared as each job starts.
  WriteFailureLog writeFailures_;
};
