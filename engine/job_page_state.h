#pragma once
// What a job's run of pages keeps from one page to the next on the engine's side: the picture
// workers, the numbering of picture files and link anchors, the counts of what the pages left
// out, the links waiting for their target page, the page picture record, the files to delete
// afterwards and the pages recognised ahead. The pipeline's conversion session owns it and lends
// it to each page's capture; the document processor knows nothing of it, so one open document can
// serve a job, a preview and a probe alike.
#include <list>
#include <memory>
#include <vector>

#include "engine/ocr/ocr_ahead.h"
#include "engine/page_links.h"
#include "engine/picture_encoder.h"
#include "engine/render.h"
#include "foundation/wstring.h"

struct JobPageState {
  // Encodes the pictures cut from the pages; made with the first of them. Its workers hold
  // contexts cloned from the document's: it ends before the document closes.
  std::unique_ptr<PictureEncoder> pictureEncoder;
  int pictureCounter = 1;  // the number of the next picture file of an EPUB job
  // Pictures the pages left out because they were too large to decode.
  int picturesLeftOut = 0;
  // The pages (in the order their pictures were finished) that left out a picture because its
  // render failed or ran out of the page's time; they keep their text.
  std::vector<int> pagesWithPicturesNotDrawn;
  // The pages (in the order they were read, repeats allowed) whose content could be read only in
  // part: they keep what was read before the damage.
  std::vector<int> pagesReadInPart;
  // Characters the pages left out because nothing tells what they are.
  int unreadableChars = 0;
  // One list per page of the document of the page links leading to it.
  PageLinkLists pageLinkLists;
  int linkAnchorCounter = 1;
  // Made for jobs that render page pictures (and by the first such page otherwise).
  std::unique_ptr<PageImageRecord> imageRecord;
  std::vector<WString> tempFiles;  // deleted when the session ends
  // The pages of an OCR job recognised ahead of the loop, made with the first of them.
  std::unique_ptr<OcrAhead> ocrAhead;
};
