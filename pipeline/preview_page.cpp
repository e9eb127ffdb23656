// The preview's page: the words, drawings and pictures of a page at scale 1, for the window that
// shows a page and lets the user mark table and image areas. No fallback fonts, links, flow or
// crops: the preview shows where things are, not how they will be written.
#include <memory>

#include "engine/capture/capture_state.h"
#include "engine/doc_processor.h"
#include "engine/page_capture.h"
#include "pipeline/page_pipeline.h"

namespace {

// The preview draws the page at its size in points.
constexpr float kPreviewRenderDpi = 72.0f;

std::unique_ptr<nsPDFData::CTextPage> BuildPreviewPage(CDocProcessor& processor, int pageNumber) {
  CaptureState& state = Capture();
  state.RenderDpi = kPreviewRenderDpi;
  state.RenderFlag = 0;
  if (!processor.IsOpen()) return nullptr;
  auto page = std::make_unique<nsPDFData::CTextPage>();
  page->measureCallback = processor.MeasureCallback();

  PageCapture capture(processor);
  if (!capture.LoadAndRecord(pageNumber)) return nullptr;
  page->rect = capture.PageRect();
  bool ok = capture.RunTextPass(false);
  page->pageNumber = pageNumber;
  if (ok) {
    state.HiddenGlyphRecords.clear();
    state.FakeBoldItems.clear();
    ok = capture.RunCaptureRender(false);
  }
  if (!ok) return nullptr;
  capture.BuildDrawGroups(*page);
  capture.CollectPageImages(*page);
  // The rule shapes (lines only) run here.
  std::vector<DrawGroup*> shapeList;  // the rule shapes (lines only), once that pass runs
  capture.RunWordStages(*page, shapeList, false);
  // Underline and strike-through from the lines run here.
  return page;
}

}  // namespace

std::unique_ptr<nsPDFData::CTextPage> PreparePreviewPage(CDocProcessor& processor, int pageNumber) {
  return BuildPreviewPage(processor, pageNumber);
}

std::unique_ptr<nsPDFData::CTextPage> DetectTablesPreview(CDocProcessor& processor,
                                                          int pageNumber) {
  // The preview's table detection is still to come; until then the page is the one of a marked
  // area.
  return BuildPreviewPage(processor, pageNumber);
}
