#pragma once
// The page-pictures writer: the engine renders every page to a JPEG file; this writer moves
// each into the job's folder as <position>.jpeg.
#include "writers/common/output_writer.h"

class CPagePicturesWriter final : public OutputWriter {
 public:
  bool Begin(const WriterJob& job) override;
  void AddPage(nsPDFData::CTextPage& page, int position) override;
  // False when a page's picture could not be placed.
  bool End() override { return !copyFailed_; }
  // Pictures are placed straight into the job's folder; there are no working files.
  void Abort() override {}

  // Copies the page picture to outputFolder/<position>.jpeg; the rendered source is removed
  // only once its copy is safe. False when the copy failed.
  static bool CopyPageImage(const WString& outputFolder, int position,
                            const nsPDFData::CTextPage& page);

 private:
  WString outputFolder_;
  bool copyFailed_ = false;
  WriteFailureLog* writeFailures_ = nullptr;  // the job's, when it keeps one
};
