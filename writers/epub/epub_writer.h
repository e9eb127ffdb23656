#pragma once
// The e-book writer: turns the converted pages of one job into an EPUB 2 book. The book is
// assembled in a working folder below the temporary folder and zipped into the output: each
// page's new pictures while the job goes on, the rest at the end. The pictures are not written
// here: the engine crops them into the folder that PicturesFolder names while it converts the
// pages; the pages refer to them by number. A picture whose bytes an earlier page already stored
// (the same scanned page, a logo) is kept once: the later file is removed and its page refers to
// the first one.
#include <map>
#include <string>
#include <vector>

#include "foundation/spooled_pieces.h"
#include "writers/common/output_writer.h"
#include "writers/common/package_folder.h"
#include "writers/common/package_pictures.h"
#include "writers/epub/page_xhtml.h"

class CEpubWriter final : public OutputWriter {
 public:
  // Makes the working folder with the container document and the navigation map; false when
  // there is no temporary folder or they cannot be written.
  bool Begin(const WriterJob& job) override;
  void AddPage(nsPDFData::CTextPage& page, int position) override;
  // Writes the chapters and the package document and zips the book; false when no page was
  // added or anything could not be written.
  bool End() override;
  void Abort() override;
  WString PicturesFolder() const override { return imagesFolder_; }

 private:
  // Points every picture of the page whose bytes the book already holds at that file and removes
  // its own copy.
  void ShareRepeatedPictures(nsPDFData::CTextPage& page);
  bool WriteChapters();
  // The page markup with every page link pointing at its target's chapter file and anchor.
  std::string ResolvePageLinks(const std::string& markup) const;
  std::vector<int> PictureFiles() const;

  WString outputPath_;
  PackageFolder package_;
  WString imagesFolder_;
  WString textFolder_;
  WString title_;
  std::string bookId_;
  EpubBookContext book_;
  // Markup of positions 1, 2, ... in order, on disk past the first quarter megabyte: the chapters
  // are put together at the end, once every link target is known.
  SpooledPieces pageBodies_;
  std::map<int, int> anchorPositions_;  // anchor number -> position of the page holding it
  PackagePictures pictures_;            // the picture files of the book so far, by their bytes
};
