#pragma once
// The document processor's private state: the PDF library's handles of the open document and
// what the processor learns of the document as its pages are read. Seen only by the engine and
// the developer tools; the converter and the application see the processor through its own
// header. What a run of pages keeps from page to page is the conversion session's
// (engine/job_page_state.h).
#include <cstdio>
#include <string>

#include "engine/font_notes.h"
#include "engine/kept_font_objects.h"
#include "engine/page_stop.h"
#include "engine/watched_stream.h"
#include "foundation/wstring.h"

struct fz_context;
struct fz_document;

struct ProcessorState {
  fz_context* context = nullptr;
  fz_document* document = nullptr;
  std::FILE* file = nullptr;  // the open PDF file, read by the document's stream
  WString sourcePath;
  std::string password;
  int pageCount = 0;  // of the open document; 0 when none is open
  // The objects the library reads for a page may be forgotten after it: the document was read
  // as its file has it, and what opening read is marked to stay (CDocProcessor::ForgetPageObjects).
  bool pageObjectsForgettable = false;
  // Glyph-name decoding of the open document: names scanned, hex style found.
  bool glyphNameScanDone = false;
  bool hexGlyphNames = false;
  FontNotes fontNotes;              // what the fonts' glyph names decoded to, by font object
  KeptFontObjects keptFontObjects;  // the last page's parsed font objects, held for the next
  // Stops the page being converted on a cancel or when it outlives its time limit.
  PageStop pageStop;
  // The stop the document's file stream obeys: the page stop while a document is open.
  StreamWatch streamWatch;
};
