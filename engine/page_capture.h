#pragma once
// One page of the processor's open document as the page pipeline works through it: loaded and
// recorded once, replayed for the text pass and the capture render, and rendered again when
// pictures are cut out. The PDF library's handles stay inside; every step that can fail says so
// with false, and everything the page holds is freed with the capture. The capture owns the page's
// capture session: its replays and the passes between them share it, and nothing else does.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/capture_choices.h"
#include "foundation/wstring.h"
#include "model/page_model.h"
#include "model/page_purpose.h"

class CaptureSession;
class CDocProcessor;
struct JobPageState;
struct PageRun;
struct PictureSize;
enum class PagePictureUse;

// What a new render of the page is cut into, in this order.
struct RenderCrops {
  bool pageImages = false;    // the page's own pictures
  bool markedImages = false;  // the user's marked image areas
  bool tables = false;        // each table region as a picture file
  bool cover = false;         // the whole page as the EPUB cover
};

class PageCapture {
 public:
  // A capture of a page of the processor's open document whose raster is rendered at renderDpi
  // (lowered for a huge page). It numbers its pictures and links, paints its pictures and counts
  // those left out in `job`, the state its run of pages shares; both must outlive it.
  PageCapture(CDocProcessor& processor, JobPageState& job, float renderDpi);
  // Finishes the crops still being painted first, as they read the page's run and fill the page.
  ~PageCapture();
  PageCapture(const PageCapture&) = delete;
  PageCapture& operator=(const PageCapture&) = delete;

  // Loads and records page pageNumber (1-based), turned as `turn` asks; false after printing why.
  bool LoadAndRecord(int pageNumber, PageTurn turn = PageTurn::kAsShown);
  // How far the page was recorded turned, in clockwise degrees (0, 90, 180 or 270), its text
  // reading upside down or sideways as shown: what is given on the page as shown (the marked
  // areas) must be turned the same way.
  int TurnDegrees() const;
  // The page's rectangle in points at the origin, after the page's own rotation.
  RectF PageRect() const;
  // The page's capture session: the draw mode of later renders, the skip list and what the
  // replays recorded.
  CaptureSession& Session();
  // Replays the page into the text device.
  bool RunTextPass(FakeBold fakeBold);
  // Records the page's drawings, painting the capture raster when asked (no crop reads it:
  // pictures are cut from renders of their own parts).
  bool RunCaptureRender(CaptureBoxes boxes, CaptureRaster raster);
  // The drawings the capture render recorded, as the page's draw groups and its pictures.
  void BuildDrawGroups(nsPDFData::CTextPage& page);
  void CollectPageImages(nsPDFData::CTextPage& page);
  // Words of the text pass (see RunWordStages), with the font manager's per-page counts reset
  // around them; the hidden-glyph and fake-bold records are used up afterwards. A conversion adds
  // the page's unreadable characters to the job's count.
  void RunWordStages(nsPDFData::CTextPage& page, PagePurpose purpose);
  // The page's links, and the links of earlier pages that point at it (their destinations turned
  // with the page).
  void ExtractLinks(nsPDFData::CTextPage& page, int pageNumber);
  // Cuts `crops` out of new renders of the page in the session's draw mode, each picture from a
  // render of its own part of the page (a whole-page picture drawn from one image from that
  // image). The pictures are painted and encoded on the job's picture workers and reach
  // the page with FinishCrops. A cover whose render fails is left out as a picture is.
  void CropFromNewRender(nsPDFData::CTextPage& page, const RenderCrops& crops);
  // Waits for the pictures cut so far and puts them in the page; false when a picture found no
  // memory to reach the page. A picture whose render failed (or was stopped with the page's
  // time) holds nothing: LeaveOutUnpainted takes it out. The page must still be alive.
  bool FinishCrops();
  // Takes the pictures whose render failed out of `page`, which keeps its text and its other
  // pictures, and notes the page in the job (as it does when the cover failed); returns how many.
  // After FinishCrops.
  int LeaveOutUnpainted(nsPDFData::CTextPage& page);

 private:
  CDocProcessor& processor_;
  JobPageState& job_;
  std::unique_ptr<PageRun> run_;
  int pageNumber_ = 0;  // the page LoadAndRecord loaded
  // The job's picture encoder's count of pictures handed in after this page's last crop;
  // 0 before the first.
  std::size_t cropsEnd_ = 0;
  // The pictures whose render failed, noted by their crops' ends.
  std::vector<const ImageItem*> unpainted_;
  bool picturesIncomplete_ = false;  // a picture found no memory to reach the page
  bool coverNotDrawn_ = false;       // the render of the book's cover failed
};

// Renders page pageNumber as a picture file through the job's page picture record (see
// RenderPageToImage; made when missing); the marked image areas of `page` (may be null) are cut
// out of it first.
WString RenderPagePicture(CDocProcessor& processor, JobPageState& job, int pageNumber, int dpi,
                          PagePictureUse use, PictureSize& size, nsPDFData::CTextPage* page);
