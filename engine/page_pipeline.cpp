// CDocProcessor::ProcessPage: the fixed order of the passes that turn one page into the page
// model. Passes still to come are marked where they run; the frame already runs end to end.
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "engine/capture/capture_state.h"
#include "engine/doc_processor.h"
#include "engine/draw_groups.h"
#include "engine/fonts/font_manager.h"
#include "engine/page_images.h"
#include "engine/page_links.h"
#include "engine/page_pipeline.h"
#include "engine/render.h"
#include "engine/text_stage.h"
#include "foundation/paths.h"
#include "layout/flow/page_flow.h"
#include "layout/tables/picture_extraction.h"
#include "layout/tables/rule_shapes.h"
#include "layout/tables/table_passes.h"

namespace {

bool IsOneOf(int value, std::initializer_list<int> set) {
  for (int v : set) {
    if (v == value) return true;
  }
  return false;
}

// Some table rule taken out by the table pass overlaps some picture of the page.
bool SkippedRulesTouchPictures(const nsPDFData::CTextPage& page) {
  for (const SkipItem& skip : Capture().SkipList) {
    for (const ImageItem* image : page.images) {
      const RectF& r = image->rect;
      const float w = std::min(skip.x + skip.width, r.x + r.width) - std::max(skip.x, r.x);
      const float h = std::min(skip.y + skip.height, r.y + r.height) - std::max(skip.y, r.y);
      if (w > 0.5f && h > 0.5f) return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// Underlines, strike-throughs and highlights from the rule shapes; then the tables (found, or
// built from the user's marked areas); then the rules the tables used leave the drawings and are
// kept out of the picture crops.
void RunDecorationAndTables(nsPDFData::CTextPage& page, DrawGroupList& lineList, DrawGroupList& shapeList,
                            bool detect, bool flagA, bool flagB, const std::vector<CPageArea*>* markedAreas) {
  ApplyRuleShapesToText(shapeList, &page, lineList, false);
  if (detect) {
    if (markedAreas != nullptr) {
      BuildMarkedTables(&page, shapeList, *markedAreas, 0);
    } else {
      DetectTables(&page, shapeList, flagA, flagB);
    }
  }
  std::vector<SkippedDrawing> skipped;
  RemoveTableRuleShapes(page.drawGroups, skipped);
  for (const SkippedDrawing& s : skipped) {
    AddSkipItem(s.box.x, s.box.y, s.box.width, s.box.height, s.displayItemNo);
  }
}

}  // namespace

nsPDFData::CTextPage* CDocProcessor::ProcessPage(int pageNumber, bool detect, bool flagA, bool flagB) {
  CaptureState& state = Capture();
  state.RenderDpi = 120.0f;
  state.RenderFlag = 0;
  // Rules an earlier page's tables took out mean nothing here; left over, they would grow the
  // list over a long document and their rectangles could force needless re-renders.
  state.SkipList.clear();

  if (DropPreviousPage) {
    delete CurrentPage;
  } else {
    KeptPages.push_back(CurrentPage);
  }
  CurrentPage = nullptr;
  if (Context == nullptr || Document == nullptr) return nullptr;

  auto* page = new nsPDFData::CTextPage;
  CurrentPage = page;
  page->measureCallback = MeasureCallback;
  page->markedImageAreas.assign(MarkedImageAreas.begin(), MarkedImageAreas.end());

  if (OcrEnabled) {
    if (ImageRecord == nullptr) ImageRecord = new PageImageRecord;
    ImageRecord->rotation = RotationCorrection;
    state.RenderFlag = 1;
    int w = 0, h = 0;
    page->picturePath = RenderPageToImage(*ImageRecord, pageNumber, 288, Context, Document, w, h, page);
    page->rect = {0, 0, static_cast<float>(w / 4), static_cast<float>(h / 4)};
    // Recognition of the picture runs here.
    std::string native;
    if (NativePath(page->picturePath, native)) ::unlink(native.c_str());
    // Marked tables of OCR pages and the OCR flow of the output format run here.
    return page;
  }

  if (OutputMode == 8) {
    if (ImageRecord == nullptr) ImageRecord = new PageImageRecord;
    ImageRecord->rotation = 0;
    state.RenderFlag = 1;
    int w = 0, h = 0;
    page->picturePath = RenderPageToImage(*ImageRecord, pageNumber, ImageDpi, Context, Document, w, h, nullptr);
    TempFiles.push_back(page->picturePath);
    return page;
  }

  PageRun run;
  run.ctx = Context;
  run.glyphScanDone = &GlyphNameScanDone;
  run.hexGlyphNames = &HexGlyphNames;
  if (!LoadAndRecordPage(run, Document, pageNumber)) {
    delete page;
    CurrentPage = nullptr;
    return nullptr;
  }
  page->rect = {0, 0, run.bounds.x1 - run.bounds.x0, run.bounds.y1 - run.bounds.y0};

  bool ok = RunTextPass(run, true) && RunCaptureRender(run, true);
  if (ok) {
    BuildDrawGroups(run.captureDevice, *page);
    if (OutputMode != 6 || EpubKeepImages) CollectPageImages(run.captureDevice, *page);
    DrawGroupList lineList, shapeList;
    CollectRuleShapes(page, lineList, shapeList, false);
    if (FontManager != nullptr) FontManager->Reset();
    RunWordStages(*this, *page, run.textPage, run.fonts, shapeList, true);
    if (FontManager != nullptr) FontManager->Reset();
    state.HiddenGlyphRecords.clear();
    state.FakeBoldItems.clear();

    if (IsOneOf(OutputMode, {1, 2, 3, 4, 7, 9, 10}) || (OutputMode == 6 && EpubTablesAsPictures)) {
      RunDecorationAndTables(*page, lineList, shapeList, detect, flagA, flagB,
                             UseMarkedTableAreas ? &MarkedTableAreas : nullptr);
    }
    lineList.clear();  // they may point at groups the table pass deleted
    shapeList.clear();
    if (OutputMode == 6) {
      if (EpubKeepImages) {
        MergeOverlappingImages(*page);
        page->images.sort(ImageLessByTop);
      }
    } else {
      ExtractPageImages(*page);
    }
    ExtractPageLinks(PageLinkLists, LinkAnchorCounter, Context, run.page, *page);
    if (pageNumber >= 1 && static_cast<std::size_t>(pageNumber) <= PageLinkLists.size()) {
      if (pageNumber >= 2) {
        for (LinkItem* link : PageLinkLists[pageNumber - 2]) {
          if (link->targetPage == pageNumber) page->incomingLinks.push_back(link);
        }
      }
      for (LinkItem* link : PageLinkLists[pageNumber - 1]) page->incomingLinks.push_back(link);
    }
    RunPageFlow(page, static_cast<OutputFormat>(OutputMode), WordFlowOption);

    const bool cropsAndSecondRender = !IsOneOf(OutputMode, {3, 4, 5});
    if (cropsAndSecondRender) {
      if (!state.SkipList.empty() && SkippedRulesTouchPictures(*page)) {
        // Pictures are cut from a render without the table rules the table pass took out.
        state.NoSkip = 0;
        SortSkipList();
        fz_pixmap* clean = RenderAgain(run);
        ok = clean != nullptr;
        CropPageImages(*page, Context, clean, *this);
        fz_drop_pixmap(Context, clean);
        state.NoSkip = 1;
        state.SkipList.clear();
      } else {
        CropPageImages(*page, Context, run.capture, *this);
      }
    }
    const bool tablePictures = OutputMode == 6 && EpubTablesAsPictures && !page->tableAreas.empty();
    if (ok && cropsAndSecondRender &&
        (!page->markedImageAreas.empty() || (OutputMode == 6 && (tablePictures || pageNumber == 1)))) {
      state.RenderFlag = 1;
      fz_pixmap* full = RenderAgain(run);
      ok = full != nullptr;
      CropMarkedImages(*page, Context, full, *this);
      if (tablePictures) CropTablesAsImages(*page, *this, Context, full);
      if (OutputMode == 6 && pageNumber == 1) WriteCoverImage(*page, Context, full, *this);
      fz_drop_pixmap(Context, full);
    }
    if (ok && pageNumber == 1 && IsOneOf(OutputMode, {1, 2, 3, 6, 10})) ResetPageImagePath();
  }
  FreePageRun(run);
  if (!ok) {
    delete page;
    CurrentPage = nullptr;
    return nullptr;
  }
  return page;
}

nsPDFData::CTextPage* CDocProcessor::PreparePreviewPage(int pageNumber) { return BuildPreviewPage(pageNumber, false); }

nsPDFData::CTextPage* CDocProcessor::DetectTablesPreview(int pageNumber) { return BuildPreviewPage(pageNumber, true); }

// The preview's page: words, drawings and decorations at scale 1, owned by the caller. No
// fallback fonts, links, pictures, flow or crops.
nsPDFData::CTextPage* CDocProcessor::BuildPreviewPage(int pageNumber, bool detectTables) {
  (void)detectTables;
  CaptureState& state = Capture();
  state.RenderDpi = 72.0f;
  state.RenderFlag = 0;
  if (Context == nullptr || Document == nullptr) return nullptr;
  auto page = std::make_unique<nsPDFData::CTextPage>();
  page->measureCallback = MeasureCallback;

  PageRun run;
  run.ctx = Context;
  run.glyphScanDone = &GlyphNameScanDone;
  run.hexGlyphNames = &HexGlyphNames;
  if (!LoadAndRecordPage(run, Document, pageNumber)) return nullptr;
  page->rect = {0, 0, run.bounds.x1 - run.bounds.x0, run.bounds.y1 - run.bounds.y0};
  bool ok = RunTextPass(run, false);
  page->pageNumber = pageNumber;
  if (ok) {
    state.HiddenGlyphRecords.clear();
    state.FakeBoldItems.clear();
    ok = RunCaptureRender(run, false);
  }
  if (ok) {
    BuildDrawGroups(run.captureDevice, *page);
    CollectPageImages(run.captureDevice, *page);
    // The rule shapes (lines only) run here.
    if (FontManager != nullptr) FontManager->Reset();
    std::vector<DrawGroup*> shapeList;  // the rule shapes (lines only), once that pass runs
    RunWordStages(*this, *page, run.textPage, run.fonts, shapeList, false);
    if (FontManager != nullptr) FontManager->Reset();
    state.HiddenGlyphRecords.clear();
    state.FakeBoldItems.clear();
    // Underline and strike-through from the lines, then (detectTables) the preview table
    // detection run here.
  }
  FreePageRun(run);
  return ok ? page.release() : nullptr;
}
