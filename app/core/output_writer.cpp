// The writer table: which writer object serves which format, and the job as writers see it.
#include "app/core/output_writer.h"

#include "app/core/output_format.h"
#include "writers/docx/docx_writer.h"
#include "writers/pictures/page_pictures_writer.h"
#include "writers/text/text_writer.h"

bool IsWriterBuilt(int format, bool ocr) {
  // Recognised pages are written by the Word and text writers; the other formats' writers
  // have no OCR half yet, and an OCR job for them would come out empty.
  if (ocr) return format == kFormatDocx || format == kFormatTxt;
  return format == kFormatDocx || format == kFormatTxt || format == kFormatJpeg;
}

std::unique_ptr<OutputWriter> MakeOutputWriter(const CConversionJob& job) {
  if (!IsWriterBuilt(job.format, job.ocr)) return nullptr;
  switch (job.format) {
    case kFormatDocx: return std::make_unique<CDocxWriter>();
    case kFormatTxt: return std::make_unique<CTextWriter>();
    case kFormatJpeg: return std::make_unique<CPagePicturesWriter>();
    default: return nullptr;
  }
}

WriterJob MakeWriterJob(const CConversionJob& job, const WriterFolders& folders,
                        const WString& outputPath, int pageCount) {
  WriterJob writerJob;
  writerJob.outputPath = outputPath;
  writerJob.pageCount = pageCount;
  writerJob.pdfPages = job.pages;
  writerJob.showPageNumbers = job.showPageNumbers;
  writerJob.programFolder = folders.programFolder;
  writerJob.tempFolder = folders.tempFolder;
  writerJob.measure = &MeasureText;
  writerJob.ocr = job.ocr;
  return writerJob;
}
