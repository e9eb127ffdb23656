#pragma once
// The contract of every writer: begin, one page call per position 1..n in order, end; or, after
// a cancel or a failure, abort. Calls come from one thread.
#include "model/text_page.h"
#include "writers/common/writer_job.h"

class OutputWriter {
 public:
  virtual ~OutputWriter() = default;
  // False when the writer cannot write this job at all (no working folder).
  virtual bool Begin(const WriterJob& job) = 0;
  virtual void AddPage(nsPDFData::CTextPage& page, int position) = 0;
  // False when the output could not be written completely.
  virtual bool End() = 0;
  // Removes the writer's working files; never the user's, never the output.
  virtual void Abort() = 0;
  // The folder into which the engine crops the pages' pictures for this writer, valid from
  // Begin to End; empty for writers that store the pictures themselves.
  virtual WString PicturesFolder() const { return WString(); }
};
