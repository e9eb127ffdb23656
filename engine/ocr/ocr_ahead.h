#pragma once
// The pages of an OCR job recognised ahead of the page loop. When the loop comes to a page, the
// pictures of that page and of the pages after it are drawn (on the loop's thread, which owns the
// document) and handed to the pool until every worker has one; the loop then takes the page's
// recognition back and goes on. At most as many pictures as workers wait on disk.
#include <map>
#include <memory>
#include <vector>

#include "engine/ocr/ocr_page_pool.h"
#include "engine/processor_settings.h"
#include "engine/render.h"

class CDocProcessor;
struct JobPageState;

// Resolution of OCR page pictures: an office scanner's, at which the recogniser reads best.
inline constexpr int kOcrPictureDpi = 300;

class OcrAhead {
 public:
  OcrAhead(std::unique_ptr<OcrPagePool> pool, std::vector<OcrJobPage> pages);

  // The job's pages this recognises ahead.
  const std::vector<OcrJobPage>& Pages() const { return pages_; }
  // Draws and hands in the pictures from `pageNumber` on while a worker has none; true when the
  // page is in the pool, with the size its picture was drawn at.
  // The pictures are drawn with the run's page picture record, in `job`.
  bool HandIn(CDocProcessor& processor, JobPageState& job, int pageNumber, PictureSize& size);
  // The page is in the pool.
  bool Holds(int pageNumber) const { return pool_->Holds(pageNumber); }
  // Waits for the page's recognition.
  OcrRecognition Take(int pageNumber) { return pool_->Take(pageNumber); }

 private:
  std::unique_ptr<OcrPagePool> pool_;
  std::vector<OcrJobPage> pages_;
  std::size_t next_ = 0;  // the first of pages_ not yet drawn
  std::map<int, PictureSize> sizes_;
};
