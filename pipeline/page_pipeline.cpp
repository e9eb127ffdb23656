// The fixed order of the passes that turn one page into the page model. A page goes one of three
// ways: OCR pages become a page picture for recognition, picture outputs become a page picture,
// and every other page is captured (words, drawings, pictures), run through the table passes and
// the flow its output profile asks for, and has its pictures cut out of a render of the page.
#include "pipeline/page_pipeline.h"

#include <unistd.h>

#include <cmath>
#include <new>

#include "engine/capture/capture_session.h"
#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/ocr/ocr_ahead.h"
#include "engine/ocr/ocr_words.h"
#include "engine/page_capture.h"
#include "engine/page_images.h"
#include "engine/page_stop.h"
#include "engine/render.h"
#include "engine/render_budget.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "layout/flow/page_flow.h"
#include "layout/tables/fill_map.h"
#include "layout/tables/picture_extraction.h"
#include "layout/tables/rule_shapes.h"
#include "layout/tables/table_passes.h"
#include "pipeline/page_passes.h"

namespace {

// Resolution of the capture raster of a page conversion.
constexpr float kConversionRenderDpi = 120.0f;
// A skipped table rule and a picture share at least this much width and height (points) before
// the pictures are cut from a render without the rule.
constexpr float kRuleTouchesPicture = 0.5f;

// Some table rule taken out by the table pass overlaps some picture of the page.
bool SkippedRulesTouchPictures(const CaptureSession& session, const nsPDFData::CTextPage& page) {
  for (const SkipItem& skip : session.skipList) {
    const RectF box{skip.x, skip.y, skip.width, skip.height};
    for (const ImageItem* image : page.images) {
      if (OverlapWidth(box, image->rect) > kRuleTouchesPicture &&
          OverlapHeight(box, image->rect) > kRuleTouchesPicture) {
        return true;
      }
    }
  }
  return false;
}

// Underlines, strike-throughs and highlights from the rule shapes; then the tables (found, or
// built from the user's marked areas); then the rules the tables used leave the drawings and are
// kept out of the picture crops (the session's skip list).
// The marked areas are given on the page as shown, which the page's recording turned by
// `markedTurn` degrees.
void RunDecorationAndTables(nsPDFData::CTextPage& page, DrawGroupList& lineList,
                            DrawGroupList& shapeList, const TableSearch& tables,
                            const std::vector<CPageArea*>* markedAreas, int markedTurn,
                            CaptureSession& session) {
  ApplyRuleShapesToText(shapeList, &page, lineList, PagePurpose::kConversion);
  if (tables.detect) {
    if (markedAreas != nullptr) {
      BuildMarkedTables(&page, shapeList, *markedAreas, markedTurn);
    } else {
      DetectTables(&page, shapeList, tables.grids, tables.fillMemory.get());
    }
  }
  std::vector<SkippedDrawing> skipped;
  RemoveTableRuleShapes(page.arena, page.drawGroups, skipped);
  for (const SkippedDrawing& s : skipped) {
    session.AddSkipItem(s.box.x, s.box.y, s.box.width, s.box.height, s.displayItemNo);
  }
}

// The placed pictures kept as placed, or sorted out of the drawings, as the output asks.
void SettlePictures(const OutputProfile& output, nsPDFData::CTextPage& page) {
  switch (output.placedPictures) {
    case PlacedPictures::kExtract: ExtractPageImages(page); break;
    case PlacedPictures::kKeepAsPlaced:
      MergeOverlappingImages(page);
      page.images.sort(ImageLessByTop);
      break;
    case PlacedPictures::kLeaveOut: break;
  }
}

// Cuts the page's pictures out of renders of their parts of the page as the capture paints it
// (no glyphs), without the table rules when such a rule crosses a picture; then the marked areas,
// the table pictures and the cover out of plain renders. A picture whose render fails is left out
// (see PageCapture::LeaveOutUnpainted).
void CropPictures(const OutputProfile& output, PageCapture& capture, nsPDFData::CTextPage& page,
                  int pageNumber) {
  CaptureSession& session = capture.Session();
  if (!page.images.empty()) {
    const bool leaveOutRules =
        !session.skipList.empty() && SkippedRulesTouchPictures(session, page);
    if (leaveOutRules) {
      session.leavesOutSkippedDrawings = true;
      session.SortSkipList();
    }
    capture.CropFromNewRender(page, {.pageImages = true});
    session.leavesOutSkippedDrawings = false;
    if (leaveOutRules) session.skipList.clear();
  }
  const bool tablePictures = output.tablesAsPictures && !page.tableAreas.empty();
  const bool cover = output.firstPageCover && pageNumber == 1;
  if (!page.markedImageAreas.empty() || tablePictures || cover) {
    session.drawMode = DrawReplayMode::kPlainRender;
    capture.CropFromNewRender(page,
                              {.markedImages = true, .tables = tablePictures, .cover = cover});
  }
}

// The page's marked picture areas turned with the page by `degrees` clockwise (copies the page
// owns).
void TurnMarkedImageAreas(nsPDFData::CTextPage& page, int degrees) {
  for (CPageArea*& area : page.markedImageAreas) {
    if (area == nullptr) continue;
    auto turned = std::make_unique<CPageArea>();
    turned->CopyFrom(*area);
    RotateMarkedArea(*turned, page.rect, degrees);
    area = page.arena.Adopt(std::move(turned));
  }
}

// Makes the job's page picture record when missing and sets the turn of the page pictures
// (degrees).
void PreparePictureRecord(JobPageState& job, int rotation) {
  if (job.imageRecord == nullptr) job.imageRecord = std::make_unique<PageImageRecord>();
  job.imageRecord->rotation = rotation;
}

}  // namespace

// The stop is looked at between the passes, since the layout's passes do not see it.
bool ConvertTextPage(CDocProcessor& processor, JobPageState& job, nsPDFData::CTextPage& page,
                     int pageNumber, const TableSearch& tables,
                     std::unique_ptr<PageCapture>& inFlight) {
  const ProcessorSettings& settings = processor.Settings();
  const OutputProfile& output = settings.output;
  const PageStop& stop = processor.CurrentPageStop();
  auto owned = std::make_unique<PageCapture>(processor, job, kConversionRenderDpi);
  PageCapture& capture = *owned;
  // A page whose text reads upside down or sideways is converted with its text upright, as a
  // reader turns it.
  if (!capture.LoadAndRecord(pageNumber, PageTurn::kTextUpright)) return false;
  page.rect = capture.PageRect();
  const int markedTurn = capture.TurnDegrees();
  if (markedTurn != 0) TurnMarkedImageAreas(page, markedTurn);
  // The capture only records: the pictures are cut later from renders of their own parts.
  if (!capture.RunTextPass(FakeBold::kMark) ||
      !capture.RunCaptureRender(CaptureBoxes::kClear, CaptureRaster::kNone))
    return false;

  capture.BuildDrawGroups(page);
  if (output.placedPictures != PlacedPictures::kLeaveOut) capture.CollectPageImages(page);
  DrawGroupList lineList, shapeList;
  CollectRuleShapes(&page, lineList, shapeList, PagePurpose::kConversion);
  capture.RunWordStages(page, PagePurpose::kConversion);
  if (stop.Stopped()) return false;
  if (output.tablePasses || output.tablesAsPictures) {
    RunDecorationAndTables(page, lineList, shapeList, tables,
                           settings.useMarkedTableAreas ? &settings.markedTableAreas : nullptr,
                           markedTurn, capture.Session());
  }
  lineList.clear();  // they may point at groups the table pass deleted
  shapeList.clear();
  if (stop.Stopped()) return false;
  SettlePictures(output, page);
  capture.ExtractLinks(page, pageNumber);
  RunPageFlow(&page, output.flowTarget, settings.layoutMode);
  if (stop.Stopped()) return false;

  if (output.cropsPictures) CropPictures(output, capture, page, pageNumber);
  // The cover's picture reaches the page's picture path when it is done, and the first page of
  // a job that resets that path waits for it.
  const bool resetsPicturePath = pageNumber == 1 && output.resetsPictureRecordOnFirstPage;
  if (settings.picturesOverlapNextPage && !resetsPicturePath) {
    inFlight = std::move(owned);
  } else if (!capture.FinishCrops()) {
    return false;
  } else {
    capture.LeaveOutUnpainted(page);
  }
  if (resetsPicturePath) {
    if (job.imageRecord == nullptr) job.imageRecord = std::make_unique<PageImageRecord>();
    page.picturePath.clear();
  }
  return true;
}

namespace {

// The first page's picture as the book's cover, drawn again within the pixel budget of a cover
// (a cover of a text page is cut to the same), where the book's writer looks for it.
void WriteOcrCover(CDocProcessor& processor, JobPageState& job, int pageNumber,
                   const nsPDFData::CTextPage& page) {
  const WString cover = PictureFileName(processor.WorkFolder(), u"cover.jpg");
  if (cover.empty()) return;
  const float dpi = DpiWithinPixelBudget(page.rect.width, page.rect.height,
                                         static_cast<float>(kOcrPictureDpi), kMaxCoverPixels);
  PictureSize size;
  PreparePictureRecord(job, processor.Settings().rotationCorrection);
  const WString drawn = RenderPagePicture(processor, job, pageNumber, static_cast<int>(dpi),
                                          PagePictureUse::kShown, size, nullptr);
  if (drawn.empty()) return;
  CopyFileReplacing(drawn, cover);
  std::string native;
  if (NativePath(drawn, native)) ::unlink(native.c_str());
}

}  // namespace

// The page picture at the recogniser's resolution, turned by the rotation correction; the page's
// size follows from the picture's. The picture is recognised, then removed (the writers never see
// it: a package keeps its own thumbnail), and the page's marked tables and the OCR flow of the
// output run on the words.
bool ConvertOcrPage(CDocProcessor& processor, JobPageState& job, nsPDFData::CTextPage& page,
                    int pageNumber, const TableSearch& tables) {
  const ProcessorSettings& settings = processor.Settings();
  PictureSize size;
  // Recognition ahead: this page's picture and those of the pages after it go to the
  // recognition pool, which reads them side by side; RunOcr takes this page's words from it.
  const bool inPool = processor.RecogniseAhead(job, pageNumber, size);
  if (!inPool) {
    PreparePictureRecord(job, settings.rotationCorrection);
    page.picturePath = RenderPagePicture(processor, job, pageNumber, kOcrPictureDpi,
                                         PagePictureUse::kRecognised, size, &page);
  }
  // A page too large for the recogniser's resolution was rendered at a lower one.
  const float pixelsPerPoint = static_cast<float>(size.dpi > 0 ? size.dpi : kOcrPictureDpi) / 72.0f;
  page.rect = {0, 0, std::floor(size.width / pixelsPerPoint),
               std::floor(size.height / pixelsPerPoint)};
  processor.RunOcr(page, pixelsPerPoint, job.ocrAhead.get(), pageNumber);
  std::string native;
  if (NativePath(page.picturePath, native)) ::unlink(native.c_str());
  page.picturePath.clear();
  if (OcrGaveUp(processor.LastOcrReading().status)) return false;
  if (settings.output.firstPageCover && pageNumber == 1)
    WriteOcrCover(processor, job, pageNumber, page);
  if (tables.detect && !settings.markedTableAreas.empty() &&
      settings.output.ocrBuildsMarkedTables) {
    // The areas turn with the picture: by the rotation correction, then by the quarter turns the
    // recogniser gave it to stand its text upright (both clockwise).
    const OcrPageReading& reading = processor.LastOcrReading();
    const int turn = (settings.rotationCorrection + 90 * reading.quarterTurns) % 360;
    std::vector<DrawGroup*> noShapes;
    BuildMarkedTables(&page, noShapes, settings.markedTableAreas, turn,
                      reading.straightenedDegrees);
  }
  RunOcrWordFlow(&page, settings.output.flowTarget);
  RunOcrSlideFlow(&page, settings.output.flowTarget);
  return true;
}

// The picture is removed with the session's temporary files.
void ConvertPicturePage(CDocProcessor& processor, JobPageState& job, nsPDFData::CTextPage& page,
                        int pageNumber) {
  PreparePictureRecord(job, 0);
  PictureSize size;
  page.picturePath = RenderPagePicture(processor, job, pageNumber, processor.Settings().imageDpi,
                                       PagePictureUse::kShown, size, nullptr);
  job.tempFiles.push_back(page.picturePath);
}

std::shared_ptr<FillMap> KeptTableMemory() {
  // Made before any page, outside the pages' own recovery from a lack of memory: without it each
  // page paints a map of its own.
  try {
    return std::make_shared<FillMap>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
