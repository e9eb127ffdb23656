#pragma once
// The per-file driver: opens the PDF, converts every selected page and hands it to the writer
// of the job's format, reports progress twice per page, honours cancel requests, and publishes
// the output only when everything was written.
#include <chrono>
#include <memory>

#include "app/core/conversion_job.h"
#include "app/core/writer_table.h"
#include "engine/processor_settings.h"
#include "pipeline/page_pipeline.h"

class CDocProcessor;

class DocumentDriver final : public JobDriver {
 public:
  // `writers` picks the writer of each job; the default is the table of built writers. A page
  // still being converted after `pageTimeLimit` is abandoned and an empty page stands in.
  explicit DocumentDriver(WriterFactory writers = MakeOutputWriter,
                          std::chrono::milliseconds pageTimeLimit = kPageTimeLimit);
  ~DocumentDriver() override;

  // Start-up on the main thread: folders, installed fonts and their coverage, the Korean
  // fallback face, the measuring function, the OCR data folder.
  void Prepare() override;
  JobOutcome ConvertJob(const CConversionJob& job, JobControl& control) override;
  // Stop the page being converted at once (any thread; the job then ends as cancelled), and let
  // the pages of later jobs through again.
  void InterruptPages() override;
  void ResumePages() override;

  // The OCR data folder: "tessdata" beside the program when present, else the system's.
  static std::string FindTessdataFolder(const std::string& programFolder);

 private:
  // Opens the document, converts every page into the writer and publishes the output.
  JobOutcome Run(const CConversionJob& job, JobControl& control, OutputWriter& writer,
                 const WString& writePath);
  // The processor's settings from the job, and from the page's own settings before each page.
  void ApplyJobSettings(const CConversionJob& job);
  void ApplyPageSettings(const CConversionJob& job, int pageNumber, const PageSettings& settings);
  // The size of the last page seen, for pages that cannot tell their own.
  struct PageSize {
    float width = 612;  // a Letter page until a real one is seen
    float height = 792;
  };
  // Converts page p; a page the library cannot convert or render, or one that outlived the time
  // limit, gets a stand-in (held in `standIn`) of the last size seen. Null when the page was
  // stopped by a cancel.
  nsPDFData::CTextPage* ConvertPage(const CConversionJob& job, int p, const TableSearch& tables,
                                    PageSize& last, std::unique_ptr<nsPDFData::CTextPage>& standIn);
  // Converts the job's pages in turn and hands each to the writer, reporting progress twice per
  // page; clears noText when a page shows text. False when the job was cancelled.
  bool ConvertPages(const CConversionJob& job, JobControl& control, OutputWriter& writer,
                    bool& noText);
  // Checks the written output and publishes it under its final name.
  JobOutcome Publish(const CConversionJob& job, JobControl& control, const WString& writePath,
                     bool noText);

  WriterFactory writers_;
  WriterFolders folders_;
  std::unique_ptr<CDocProcessor> engine_;
  ProcessorSettings settings_;  // kept from job to job, as the processor kept its own before
};
