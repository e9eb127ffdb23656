#pragma once
// The PowerPoint package writer: turns the converted pages of one job into a .pptx package with
// one slide per page. The package is assembled in a working folder below the temporary folder
// (the template parts copied from Resource/PptxRes, then a slide part, its relationships and its
// media files per page) and zipped into the output when the job ends.
#include <string>

#include "writers/common/output_writer.h"
#include "writers/common/package_folder.h"
#include "writers/pptx/slide_markup.h"

class CPptxWriter final : public OutputWriter {
 public:
  // False when there is no working folder (no temporary folder at all); a missing template
  // makes End fail instead.
  bool Begin(const WriterJob& job) override;
  void AddPage(nsPDFData::CTextPage& page, int position) override;
  bool End() override;
  void Abort() override;

 private:
  // Copies the templates and makes the folders of the generated parts.
  void PrepareWorkFolder();
  // The first page's picture (OCR pages have one) becomes the package's thumbnail; without one
  // the template's stays.
  void CopyThumbnail(const nsPDFData::CTextPage& page);
  bool WritePackageParts();

  WString outputPath_;
  WString programFolder_;
  PackageFolder package_;
  PackagePictures pictures_;  // the pictures stored in the package so far, by their bytes
  PptxJobContext job_;  // positions and the package folder's path, as the slide markup reads them
  int slidesWritten_ = 0;
  // The largest page width and height of the job: the slide size.
  float maxPageWidth_ = 0;
  float maxPageHeight_ = 0;
  // Every folder of the generated parts was made.
  bool foldersMade_ = false;
  // The markup of the slide being written, reused from slide to slide.
  std::string slideXml_;
};
