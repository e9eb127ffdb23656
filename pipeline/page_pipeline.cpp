// The fixed order of the passes that turn one page into the page model. A page goes one of three
// ways: OCR pages become a page picture for recognition, picture outputs become a page picture,
// and every other page is captured (words, drawings, pictures), run through the table passes and
// the flow its output format asks for, and has its pictures cut out of a render of the page.
#include "pipeline/page_pipeline.h"

#include <unistd.h>

#include <cmath>

#include "engine/capture/capture_state.h"
#include "engine/doc_processor.h"
#include "engine/ocr/ocr_words.h"
#include "engine/page_capture.h"
#include "engine/page_stop.h"
#include "engine/render.h"
#include "foundation/paths.h"
#include "layout/flow/page_flow.h"
#include "layout/tables/picture_extraction.h"
#include "layout/tables/rule_shapes.h"
#include "layout/tables/table_passes.h"

namespace {

// Resolution of the capture raster of a page conversion.
constexpr float kConversionRenderDpi = 120.0f;
// Resolution of OCR page pictures: four times the page's size in points, for the recogniser.
constexpr int kOcrPictureDpi = 288;
// A skipped table rule and a picture share at least this much width and height (points) before
// the pictures are cut from a render without the rule.
constexpr float kRuleTouchesPicture = 0.5f;

// Some table rule taken out by the table pass overlaps some picture of the page.
bool SkippedRulesTouchPictures(const nsPDFData::CTextPage& page) {
  for (const SkipItem& skip : Capture().SkipList) {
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
// kept out of the picture crops.
void RunDecorationAndTables(nsPDFData::CTextPage& page, DrawGroupList& lineList,
                            DrawGroupList& shapeList, const TableSearch& tables,
                            const std::vector<CPageArea*>* markedAreas) {
  ApplyRuleShapesToText(shapeList, &page, lineList, false);
  if (tables.detect) {
    if (markedAreas != nullptr) {
      BuildMarkedTables(&page, shapeList, *markedAreas, 0);
    } else {
      DetectTables(&page, shapeList, tables.grids);
    }
  }
  std::vector<SkippedDrawing> skipped;
  RemoveTableRuleShapes(page.arena, page.drawGroups, skipped);
  for (const SkippedDrawing& s : skipped) {
    AddSkipItem(s.box.x, s.box.y, s.box.width, s.box.height, s.displayItemNo);
  }
}

// The pictures kept (EPUB) or extracted from the drawings (every other format).
void SettlePictures(const ProcessorSettings& settings, nsPDFData::CTextPage& page) {
  if (settings.format == kFormatEpub) {
    if (settings.epubKeepImages) {
      MergeOverlappingImages(page);
      page.images.sort(ImageLessByTop);
    }
  } else {
    ExtractPageImages(page);
  }
}

// Cuts the page's pictures out of the capture raster, or out of a new render without the table
// rules when such a rule crosses a picture; then the marked areas, EPUB table pictures and the
// EPUB cover out of a full render. False when a needed render failed.
bool CropPictures(const ProcessorSettings& settings, PageCapture& capture,
                  nsPDFData::CTextPage& page, int pageNumber) {
  CaptureState& state = Capture();
  bool ok = true;
  if (!state.SkipList.empty() && SkippedRulesTouchPictures(page)) {
    state.NoSkip = 0;
    SortSkipList();
    ok = capture.CropFromNewRender(page, {.pageImages = true});
    state.NoSkip = 1;
    state.SkipList.clear();
  } else {
    capture.CropPageImagesFromCapture(page);
  }
  const bool epub = settings.format == kFormatEpub;
  const bool tablePictures = epub && settings.epubTablesAsPictures && !page.tableAreas.empty();
  if (ok && (!page.markedImageAreas.empty() || (epub && (tablePictures || pageNumber == 1)))) {
    state.RenderFlag = 1;
    ok = capture.CropFromNewRender(
        page, {.markedImages = true, .tables = tablePictures, .cover = epub && pageNumber == 1});
  }
  return ok;
}

// Arms the processor's page stop for one page and disarms it when the page is done.
class PageStopWindow {
 public:
  PageStopWindow(PageStop& stop, std::chrono::milliseconds limit) : stop_(stop) {
    stop_.BeginPage(limit);
  }
  ~PageStopWindow() { stop_.EndPage(); }
  PageStopWindow(const PageStopWindow&) = delete;
  PageStopWindow& operator=(const PageStopWindow&) = delete;

 private:
  PageStop& stop_;
};

// A text page: capture, words, decorations and tables, pictures, links, flow and crops. False
// when the page could not be loaded, a render failed or the page was stopped; the stop is
// looked at between the passes, since the layout's passes do not see it.
bool ConvertTextPage(CDocProcessor& processor, nsPDFData::CTextPage& page, int pageNumber,
                     const TableSearch& tables) {
  const ProcessorSettings& settings = processor.Settings();
  const PageStop& stop = processor.CurrentPageStop();
  PageCapture capture(processor);
  if (!capture.LoadAndRecord(pageNumber)) return false;
  page.rect = capture.PageRect();
  if (!capture.RunTextPass(true) || !capture.RunCaptureRender(true)) return false;

  capture.BuildDrawGroups(page);
  if (settings.format != kFormatEpub || settings.epubKeepImages) capture.CollectPageImages(page);
  DrawGroupList lineList, shapeList;
  CollectRuleShapes(&page, lineList, shapeList, false);
  capture.RunWordStages(page, shapeList, true);
  if (stop.Stopped()) return false;
  if (RunsTablePasses(settings.format) ||
      (settings.format == kFormatEpub && settings.epubTablesAsPictures)) {
    RunDecorationAndTables(page, lineList, shapeList, tables,
                           settings.useMarkedTableAreas ? &settings.markedTableAreas : nullptr);
  }
  lineList.clear();  // they may point at groups the table pass deleted
  shapeList.clear();
  if (stop.Stopped()) return false;
  SettlePictures(settings, page);
  capture.ExtractLinks(page, pageNumber);
  RunPageFlow(&page, settings.format, settings.wordFlowOption);
  if (stop.Stopped()) return false;

  if (CropsPictures(settings.format) && !CropPictures(settings, capture, page, pageNumber))
    return false;
  if (pageNumber == 1 && ResetsPictureRecordOnFirstPage(settings.format))
    processor.ResetPageImagePath();
  return true;
}

// Formats whose OCR pages take the user's marked table areas as tables.
bool OcrBuildsMarkedTables(OutputFormat format) {
  switch (format) {
    case kFormatDocx:
    case kFormatPptx:
    case kFormatXlsx:
    case kFormatCsv:
    case kFormatEpub:
    case kFormatHtml:
    case kFormatRtf:
    case kFormatDoc: return true;
    default: return false;
  }
}

// An OCR page: the page picture at the recogniser's resolution, turned by the rotation
// correction; the page's size follows from the picture's. The picture is recognised, then
// removed (the writers never see it: a package keeps its own thumbnail), and the page's marked
// tables and the OCR flow of the output format run on the words.
void ConvertOcrPage(CDocProcessor& processor, nsPDFData::CTextPage& page, int pageNumber,
                    const TableSearch& tables) {
  const ProcessorSettings& settings = processor.Settings();
  processor.PreparePictureRecord(settings.rotationCorrection);
  Capture().RenderFlag = 1;
  PictureSize size;
  page.picturePath = RenderPagePicture(processor, pageNumber, kOcrPictureDpi, size, &page);
  // A page too large for the recogniser's resolution was rendered at a lower one.
  const float pixelsPerPoint = size.dpi > 0 ? size.dpi / 72.0f : kOcrPixelsPerPoint;
  page.rect = {0, 0, std::floor(size.width / pixelsPerPoint),
               std::floor(size.height / pixelsPerPoint)};
  processor.RunOcr(page, pixelsPerPoint);
  std::string native;
  if (NativePath(page.picturePath, native)) ::unlink(native.c_str());
  page.picturePath.clear();
  if (tables.detect && !settings.markedTableAreas.empty() &&
      OcrBuildsMarkedTables(settings.format)) {
    std::vector<DrawGroup*> noShapes;
    BuildMarkedTables(&page, noShapes, settings.markedTableAreas, settings.rotationCorrection);
  }
  RunOcrWordFlow(&page, settings.format);
  RunOcrSlideFlow(&page, settings.format);
}

// A page of a picture output: the page picture at the job's resolution, removed with the
// processor's temporary files.
void ConvertPicturePage(CDocProcessor& processor, nsPDFData::CTextPage& page, int pageNumber) {
  processor.PreparePictureRecord(0);
  Capture().RenderFlag = 1;
  PictureSize size;
  page.picturePath =
      RenderPagePicture(processor, pageNumber, processor.Settings().imageDpi, size, nullptr);
  processor.AddTempFile(page.picturePath);
}

}  // namespace

nsPDFData::CTextPage* ProcessPage(CDocProcessor& processor, int pageNumber,
                                  const TableSearch& tables) {
  CaptureState& state = Capture();
  state.RenderDpi = kConversionRenderDpi;
  state.RenderFlag = 0;
  // Rules an earlier page's tables took out mean nothing here; left over, they would grow the
  // list over a long document and their rectangles could force needless re-renders.
  state.SkipList.clear();

  processor.SetPreviousPageAside();
  if (!processor.IsOpen()) return nullptr;

  PageStopWindow stopWindow(processor.CurrentPageStop(), processor.Settings().pageTimeLimit);
  nsPDFData::CTextPage& page = processor.NewCurrentPage();
  page.measureCallback = processor.MeasureCallback();
  page.markedImageAreas.assign(processor.Settings().markedImageAreas.begin(),
                               processor.Settings().markedImageAreas.end());

  if (processor.Settings().ocrEnabled) {
    ConvertOcrPage(processor, page, pageNumber, tables);
  } else if (MakesPagePictures(processor.Settings().format)) {
    ConvertPicturePage(processor, page, pageNumber);
  } else if (!ConvertTextPage(processor, page, pageNumber, tables)) {
    processor.DropCurrentPage();
  }
  // A stopped page is no page at all, however far it got.
  if (processor.CurrentPageStop().Stopped()) processor.DropCurrentPage();
  return processor.CurrentPage();
}
