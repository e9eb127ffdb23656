#pragma once
// The Word package writer: turns the converted pages of one job into a .docx package. The
// parts are assembled in a working folder below the temporary folder (templates copied from
// Resource/DocxRes, pictures, the page markup) and zipped into the output when the job ends.
#include <fstream>
#include <string>
#include <string_view>

#include "writers/common/output_writer.h"
#include "writers/common/package_folder.h"
#include "writers/docx/font_table.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/relationships.h"

class CDocxWriter final : public OutputWriter {
 public:
  // False when there is no working folder (no temporary folder at all); a missing template
  // part makes End fail instead.
  bool Begin(const WriterJob& job) override;
  void AddPage(nsPDFData::CTextPage& page, int position) override;
  bool End() override;
  void Abort() override;

 private:
  void CreateWorkFolders();
  void CopyThumbnail(const nsPDFData::CTextPage& page);
  // word/document.xml, open from Begin to End: its start, each page's markup, its end. A failed
  // write marks the job failed.
  void OpenDocument();
  void WriteToDocument(std::string_view markup);
  bool CloseDocument();
  bool FinishPackage(bool documentWritten);
  bool AddTextStyles();
  bool AddFontTableEntries();

  WString outputPath_;
  WString programFolder_;
  PackageFolder package_;
  DocxJobContext job_;  // positions and the package folder's path, as the page markup reads them
  std::ofstream document_;
  // A page's markup is built here and written out; the buffer keeps its room from page to page,
  // so a long job does not ask for fresh memory, and touch it page by page, for every page.
  std::string pageMarkup_;
  DocxRelationshipList relationships_;
  // The job's pages were read by OCR: they are laid out from their words' boxes, as the layout
  // placed and measured them.
  bool ocr_ = false;
  PackagePictures pictures_;   // the pictures stored in the package so far, by their bytes
  DocxTextStyles textStyles_;  // named by the pages' paragraphs, added to the styles part at End
  DocxFontTable fontTable_;    // the document's own faces, added to the font table at End
  // A part or page picture of this job could not be written; End reports it with the errno of
  // the first such write.
  bool writeFailed_ = false;
  int writeError_ = 0;
  void NoteWriteFailure();
  // Whether the markup so far ends with the document's closing section, and the size of the
  // last page written (for closing a job that ended early).
  bool documentClosed_ = true;
  float lastPageWidth_ = 0;
  float lastPageHeight_ = 0;
};
