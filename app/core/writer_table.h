#pragma once
// The writer table: which writer serves which format, and the output profile that tells the
// engine, the page pipeline and the layout passes what that writer needs of a page. A format
// whose writer is not built has none, and such a job fails rather than pretending to succeed.
#include <functional>
#include <memory>

#include "app/core/conversion_job.h"
#include "app/core/output_format.h"
#include "model/output_profile.h"
#include "writers/common/output_writer.h"

// The folders every writer is begun with.
struct WriterFolders {
  WString programFolder;  // holds Resource/
  WString tempFolder;     // the process's private temporary folder
};

using WriterFactory = std::function<std::unique_ptr<OutputWriter>(const CConversionJob& job)>;

// True when this build has a writer for the format (with or without OCR); Excel and CSV by the
// way their tables are found.
bool IsWriterBuilt(OutputFormat format, bool ocr, TableMethod sheetMethod = kTablesByDataStructure);
// The writer of the job's format, or null when none is built.
std::unique_ptr<OutputWriter> MakeOutputWriter(const CConversionJob& job);
// What the writer of a format needs of the passes, with the choices of a job at their defaults.
OutputProfile OutputProfileOfFormat(OutputFormat format);
// What the job's writer needs of the passes: its format's profile with the job's own picture
// choices (an e-book's kept pictures and table pictures), and the cell grid on each page for the
// sheet writers by data structures (Excel and CSV), which write the grid the layout builds from
// where each page's text stands.
OutputProfile MakeOutputProfile(const CConversionJob& job);
// What the writer is told of the job when it begins. `outputPath` is where the writer puts its
// output: a not-yet-existing file for file formats (published under the job's name afterwards),
// the job's own folder for folder formats. The writer measures text with the job's line-height
// rule.
WriterJob MakeWriterJob(const CConversionJob& job, const WriterFolders& folders,
                        const WString& outputPath, int pageCount);
