#pragma once
// The per-file driver: opens the PDF, converts every selected page and hands it to the writer
// of the job's format, reports progress twice per page, honours cancel requests, and publishes
// the output only when everything was written.
#include <memory>

#include "app/core/conversion_job.h"
#include "app/core/output_writer.h"

class CDocProcessor;

class DocumentDriver final : public JobDriver {
 public:
  // `writers` picks the writer of each job; the default is the table of built writers.
  explicit DocumentDriver(WriterFactory writers = MakeOutputWriter);
  ~DocumentDriver() override;

  // Start-up on the main thread: folders, installed fonts and their coverage, the Korean
  // fallback face, the measuring function, the OCR data folder.
  void Prepare() override;
  JobOutcome ConvertJob(const CConversionJob& job, JobControl& control) override;

  // The OCR data folder: "tessdata" beside the program when present, else the system's.
  static std::string FindTessdataFolder(const std::string& programFolder);

 private:
  JobOutcome Run(const CConversionJob& job, JobControl& control, OutputWriter& writer,
                 const WString& writePath);

  WriterFactory writers_;
  WriterFolders folders_;
  std::unique_ptr<CDocProcessor> engine_;
};
