// The drawings of one page alone, captured for the developer tools without the text pass.
#include "engine/draw_capture.h"

#include "engine/draw_groups.h"
#include "engine/page_run.h"

bool CapturePageDrawings(fz_context* ctx, fz_document* doc, int pageNumber,
                         nsPDFData::CTextPage& page) {
  PageRun run;
  run.ctx = ctx;
  if (!LoadAndRecordPage(run, doc, pageNumber)) return false;
  page.rect = {0, 0, run.bounds.x1 - run.bounds.x0, run.bounds.y1 - run.bounds.y0};
  const bool ok = RunCaptureRender(run, CaptureBoxes::kClear, CaptureRaster::kNone);
  if (ok) {
    BuildDrawGroups(run.captureDevice, page);
    CollectPageImages(run.captureDevice, page);
  }
  return ok;
}
