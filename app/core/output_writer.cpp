// The writer table: which writer object serves which format.
#include "app/core/output_writer.h"

#include "app/core/output_format.h"
#include "foundation/files.h"
#include "writers/docx/docx_writer.h"

namespace {

// Word documents without OCR (Begin/AddPage/End).
class DocxPackageWriter : public OutputWriter {
 public:
  explicit DocxPackageWriter(const WriterFolders& folders) : folders_(folders) {}
  bool Begin(const CConversionJob& job, const WString& outputPath, int pageCount) override {
    const bool begun = CDocxWriter::Begin(folders_.programFolder, folders_.tempFolder, writer_,
                                          pageCount, kDocxModePackage, job.layoutMode,
                                          outputPath, job.showPageNumbers);
    CDocxWriter::SetJobPages(writer_, job.pages);
    return begun && !writer_.writeFailed && !writer_.tempFolder.empty();
  }
  void AddPage(nsPDFData::CTextPage& page, int position) override {
    CDocxWriter::AddPage(writer_, page, position);
  }
  bool End() override { return CDocxWriter::End(writer_); }
  void Abort() override {
    if (!writer_.tempFolder.empty()) DeleteFolderTree(writer_.tempFolder);
  }

 private:
  WriterFolders folders_;
  CDocxWriter writer_;
};

// Plain text (BeginOcr in text mode): the writer collects the text, the file is written here,
// a byte-order mark first, even when no page had text.
class DocxTextWriter : public OutputWriter {
 public:
  explicit DocxTextWriter(const WriterFolders& folders) : folders_(folders) {}
  bool Begin(const CConversionJob& job, const WString& outputPath, int pageCount) override {
    outputPath_ = outputPath;
    CDocxWriter::BeginOcr(folders_.programFolder, folders_.tempFolder, writer_, pageCount,
                          kDocxModeText, job.layoutMode, outputPath, job.showPageNumbers);
    return true;
  }
  void AddPage(nsPDFData::CTextPage& page, int position) override {
    CDocxWriter::AddOcrPage(writer_, page, position);
  }
  bool End() override {
    const bool written = WriteUtf8FileWithBom(outputPath_, writer_.pageXml);
    writer_.pageXml.clear();
    Abort();
    return written;
  }
  void Abort() override {
    if (!writer_.tempFolder.empty()) DeleteFolderTree(writer_.tempFolder);
  }

 private:
  WriterFolders folders_;
  CDocxWriter writer_;
  WString outputPath_;
};

// Page pictures (BeginOcr in picture mode): one JPEG per position in the job's folder.
class DocxPicturesWriter : public OutputWriter {
 public:
  explicit DocxPicturesWriter(const WriterFolders& folders) : folders_(folders) {}
  bool Begin(const CConversionJob& job, const WString& outputPath, int pageCount) override {
    CDocxWriter::BeginOcr(folders_.programFolder, folders_.tempFolder, writer_, pageCount,
                          kDocxModePictures, job.layoutMode, outputPath, false);
    return true;
  }
  void AddPage(nsPDFData::CTextPage& page, int position) override {
    CDocxWriter::AddOcrPage(writer_, page, position);
  }
  bool End() override {
    const bool ok = CDocxWriter::EndOcr(writer_);
    Abort();
    return ok;
  }
  void Abort() override {
    if (!writer_.tempFolder.empty()) DeleteFolderTree(writer_.tempFolder);
  }

 private:
  WriterFolders folders_;
  CDocxWriter writer_;
};

}  // namespace

bool IsWriterBuilt(int format, bool ocr) {
  // Text recognition is not part of this build: an OCR job would come out empty.
  if (ocr) return false;
  return format == kFormatDocx || format == kFormatTxt || format == kFormatJpeg;
}

std::unique_ptr<OutputWriter> MakeOutputWriter(const CConversionJob& job,
                                               const WriterFolders& folders) {
  if (!IsWriterBuilt(job.format, job.ocr)) return nullptr;
  switch (job.format) {
    case kFormatDocx: return std::make_unique<DocxPackageWriter>(folders);
    case kFormatTxt: return std::make_unique<DocxTextWriter>(folders);
    case kFormatJpeg: return std::make_unique<DocxPicturesWriter>(folders);
    default: return nullptr;
  }
}
