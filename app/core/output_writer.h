#pragma once
// The writer of one job's output, as the driver sees it: begin, one page call per position,
// end. Which writer serves which format is fixed by MakeOutputWriter; a format whose writer is
// not built has none, and such a job fails rather than pretending to succeed.
#include <functional>
#include <memory>

#include "app/core/conversion_job.h"
#include "model/text_page.h"

class OutputWriter {
 public:
  virtual ~OutputWriter() = default;
  // `outputPath` is where the writer puts its output: a not-yet-existing file for file formats
  // (published under the job's name afterwards), the job's own folder for folder formats.
  virtual bool Begin(const CConversionJob& job, const WString& outputPath, int pageCount) = 0;
  virtual void AddPage(nsPDFData::CTextPage& page, int position) = 0;
  // False when the output could not be written completely.
  virtual bool End() = 0;
  // After a cancel or a failure: removes the writer's working files (never the user's).
  virtual void Abort() = 0;
};

// The folders every writer is begun with.
struct WriterFolders {
  WString programFolder;  // holds Resource/
  WString tempFolder;     // the process's private temporary folder
};

using WriterFactory =
    std::function<std::unique_ptr<OutputWriter>(const CConversionJob& job, const WriterFolders&)>;

// True when this build has a writer for the format (with or without OCR).
bool IsWriterBuilt(int format, bool ocr);
// The writer of the job's format, or null when none is built.
std::unique_ptr<OutputWriter> MakeOutputWriter(const CConversionJob& job,
                                               const WriterFolders& folders);
