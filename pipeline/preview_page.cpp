// The preview's page: the words, drawings and pictures of a page at scale 1, for the window that
// shows a page and lets the user mark table and image areas. No fallback fonts, links, flow or
// crops: the preview shows where things are, not how they will be written. Underline and
// strike-through come from the page's lines; highlights and cell fills are not looked for. The
// preview measures text with the faces' own line heights, whatever the processor's own measure
// is, so the line-height rule of a job converting meanwhile changes nothing here.
#include <memory>
#include <utility>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/page_capture.h"
#include "layout/tables/rule_shapes.h"
#include "layout/tables/table_passes.h"
#include "pipeline/page_pipeline.h"

namespace {

// The preview draws the page at its size in points.
constexpr float kPreviewRenderDpi = 72.0f;

// Gives the processor the preview's measure for as long as it lives, then its own back.
class PreviewMeasureScope {
 public:
  explicit PreviewMeasureScope(CDocProcessor& processor)
      : processor_(processor), own_(processor.MeasureCallback()) {
    processor_.SetMeasureCallback(&MeasureText);
  }
  ~PreviewMeasureScope() { processor_.SetMeasureCallback(own_); }
  PreviewMeasureScope(const PreviewMeasureScope&) = delete;
  PreviewMeasureScope& operator=(const PreviewMeasureScope&) = delete;

 private:
  CDocProcessor& processor_;
  TextMeasureCallback own_;
};

std::unique_ptr<nsPDFData::CTextPage> BuildPreviewPage(CDocProcessor& processor, int pageNumber) {
  if (!processor.IsOpen()) return nullptr;
  PreviewMeasureScope measure(processor);
  auto page = std::make_unique<nsPDFData::CTextPage>();
  page->measureCallback = &MeasureText;

  // The page is built on its own, outside any job's run of pages: nothing it numbers or paints
  // is kept.
  JobPageState ownState;
  PageCapture capture(processor, ownState, kPreviewRenderDpi);
  if (!capture.LoadAndRecord(pageNumber)) return nullptr;
  page->rect = capture.PageRect();
  bool ok = capture.RunTextPass(FakeBold::kLeave);
  page->pageNumber = pageNumber;
  // The preview page cuts no pictures: its capture only records the drawings.
  if (ok) ok = capture.RunCaptureRender(CaptureBoxes::kKeep, CaptureRaster::kNone);
  if (!ok) return nullptr;
  capture.BuildDrawGroups(*page);
  capture.CollectPageImages(*page);
  // In the preview the shape list stays empty: only the lines are collected.
  DrawGroupList lineList, shapeList;
  CollectRuleShapes(page.get(), lineList, shapeList, PagePurpose::kPreview);
  capture.RunWordStages(*page, PagePurpose::kPreview);
  ApplyRuleShapesToText(shapeList, page.get(), lineList, PagePurpose::kPreview);
  return page;
}

}  // namespace

std::unique_ptr<nsPDFData::CTextPage> PreparePreviewPage(CDocProcessor& processor, int pageNumber) {
  return BuildPreviewPage(processor, pageNumber);
}

std::unique_ptr<nsPDFData::CTextPage> DetectTablesPreview(CDocProcessor& processor,
                                                          int pageNumber) {
  std::unique_ptr<nsPDFData::CTextPage> page = BuildPreviewPage(processor, pageNumber);
  if (page != nullptr) DetectPreviewTables(page.get());
  return page;
}

bool AnalyzePreviewTableArea(CDocProcessor& processor, int pageNumber, CPageArea& area,
                             const TableGridOptions& grids) {
  std::unique_ptr<nsPDFData::CTextPage> page = BuildPreviewPage(processor, pageNumber);
  if (page == nullptr) return false;
  CPageArea rebuilt;
  rebuilt.rect = area.rect;
  rebuilt.page = area.page;
  rebuilt.kind = area.kind;
  AnalyzeTableArea(page.get(), rebuilt, grids);
  if (rebuilt.table == nullptr) return false;
  // The new rules and table replace the area's; the old ones leave with `rebuilt`.
  area.hRules.swap(rebuilt.hRules);
  area.vRules.swap(rebuilt.vRules);
  std::swap(area.leftRule, rebuilt.leftRule);
  std::swap(area.topRule, rebuilt.topRule);
  std::swap(area.rightRule, rebuilt.rightRule);
  std::swap(area.bottomRule, rebuilt.bottomRule);
  area.table.swap(rebuilt.table);
  // Attached page rules belong to a page that is gone.
  area.attachedHRules.clear();
  area.attachedVRules.clear();
  return true;
}
