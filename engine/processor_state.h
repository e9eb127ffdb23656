#pragma once
// The document processor's private state: the PDF library's handles of the open document and
// what the processor keeps between pages. Seen only by the engine, the page pipeline and the
// developer tools; the converter and the application see the processor through its own header.
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/font_notes.h"
#include "engine/page_stop.h"
#include "engine/picture_encoder.h"
#include "engine/render.h"
#include "engine/watched_stream.h"
#include "foundation/wstring.h"
#include "model/page_model.h"

class PageCapture;
struct fz_context;
struct fz_document;

struct ProcessorState {
  fz_context* context = nullptr;
  fz_document* document = nullptr;
  std::FILE* file = nullptr;  // the open PDF file, read by the document's stream
  WString sourcePath;
  std::string password;
  std::unique_ptr<nsPDFData::CTextPage> currentPage;  // the last converted page
  // The large arena blocks the document's dead pages left, for the next pages to fill; shared
  // with the pages alive, which may outlive the state.
  std::shared_ptr<nsPDFData::SpareArenaBlocks> spareArenaBlocks =
      std::make_shared<nsPDFData::SpareArenaBlocks>();
  // Earlier pages, kept while the settings ask for it; an entry may be null.
  std::list<std::unique_ptr<nsPDFData::CTextPage>> keptPages;
  std::unique_ptr<PageImageRecord> imageRecord;
  std::vector<WString> tempFiles;  // deleted by Close
  int pictureCounter = 1;          // the number of the next picture file of an EPUB job
  // One list per page of the page links leading to it.
  std::vector<std::list<std::unique_ptr<LinkItem>>> pageLinkLists;
  int linkAnchorCounter = 1;
  // Pictures the pages left out because they were too large to decode.
  int picturesLeftOut = 0;
  // Characters the pages left out because nothing tells what they are.
  int unreadableChars = 0;
  // Glyph-name decoding of the open document: names scanned, hex style found.
  bool glyphNameScanDone = false;
  bool hexGlyphNames = false;
  FontNotes fontNotes;  // what the fonts' glyph names decoded to, by font object
  // Stops the page being converted on a cancel or when it outlives its time limit.
  PageStop pageStop;
  // The stop the document's file stream obeys: the page stop while a document is open.
  StreamWatch streamWatch;
  // Encodes the pictures cut from the pages; made with the first of them.
  std::unique_ptr<PictureEncoder> pictureEncoder;
  // Pictures still being painted for the current page, and the page set aside by the last
  // ProcessPage with its own (each capture goes before its page: it fills the page).
  std::unique_ptr<PageCapture> currentCapture;
  std::unique_ptr<nsPDFData::CTextPage> previousPage;
  std::unique_ptr<PageCapture> previousCapture;
  bool previousPicturesFailed = false;  // a render of the previous page's pictures failed
};
