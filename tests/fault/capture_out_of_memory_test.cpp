// Memory running out inside the capture device's callbacks, at each of its allocations in turn:
// the capture ends with the library's error (no C++ exception crosses the library's frames, which
// would end the program), or, when the failing allocation was one the capture can do without,
// records every path and placement as before.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include <mupdf/fitz.h>

#include "engine/capture/capture_draw_device.h"
#include "engine/page_run.h"
#include "failing_allocator.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

// Fills, strokes, a frame of two outlines, a curve, a dashed line, a picture and a shading: every
// kind of record, and more groups and pieces than the first room of the records holds.
std::string PageContent() {
  std::string content;
  for (int i = 0; i < 40; ++i) {
    const std::string y = std::to_string(100 + i * 15);
    content += "0 0 0 RG 1 w 72 " + y + " m 540 " + y + " l S ";
    content += "0.2 0.4 0.6 rg 60 " + y + " 8 8 re f ";
  }
  content += "0 0 1 rg 300 300 100 100 re 310 310 80 80 re f ";
  content += "1 0 0 RG 100 700 m 150 760 200 640 250 700 c S ";
  content += "[3 2] 0 d 72 60 m 540 60 l S [] 0 d ";
  content += "q 100 0 0 100 400 600 cm /Im1 Do Q ";
  content += "q 450 100 80 80 re W n /Sh1 sh Q";
  return content;
}

struct CaptureCounts {
  bool ok = false;
  std::size_t paths = 0;
  std::size_t placements = 0;
};

// Records the page and captures it without a raster; the nth C++ allocation of the capture
// fails (0: none).
CaptureCounts CaptureWithFailure(fz_context* ctx, fz_document* doc, long failAt) {
  PageRun run;
  run.ctx = ctx;
  CaptureCounts counts;
  if (!LoadAndRecordPage(run, doc, 1)) return counts;
  if (failAt > 0) {
    FailAllocation(failAt);
  } else {
    StartCountingAllocations();
  }
  counts.ok = RunCaptureRender(run, CaptureBoxes::kClear, CaptureRaster::kNone);
  StopFailingAllocations();
  if (counts.ok) {
    counts.paths = TakeCapturedPaths(run.captureDevice).size();
    counts.placements = TakeCapturedPlacements(run.captureDevice).size();
  }
  return counts;
}

TEST(CaptureOutOfMemory, AFailingAllocationInTheCaptureBecomesTheLibrarysError) {
  TempDir dir;
  PdfFixture fixture;
  const int page = fixture.AddPage(PageContent());
  fixture.AddImage(page, "Im1", 4, 4, GradientRgb(4, 4));
  fixture.AddResource(page, "Shading", "Sh1",
                      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [450 0 530 0] "
                      "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] "
                      "/N 1 >> >>");
  const auto path = dir.path() / "paths.pdf";
  fixture.Save(path);

  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  ASSERT_NE(ctx, nullptr);
  fz_document* doc = nullptr;
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
    doc = fz_open_document(ctx, path.string().c_str());
  }
  fz_catch(ctx) { doc = nullptr; }
  ASSERT_NE(doc, nullptr);

  const CaptureCounts whole = CaptureWithFailure(ctx, doc, 0);
  const long allocations = CountedAllocations();
  ASSERT_TRUE(whole.ok);
  EXPECT_GT(whole.paths, 80u);
  EXPECT_EQ(whole.placements, 2u);
  ASSERT_GT(allocations, 0);

  int failedCaptures = 0;
  for (long failAt = 1; failAt <= allocations; ++failAt) {
    SCOPED_TRACE("allocation " + std::to_string(failAt) + " of " + std::to_string(allocations));
    const CaptureCounts counts = CaptureWithFailure(ctx, doc, failAt);
    EXPECT_TRUE(AnAllocationFailed());
    if (!counts.ok) {
      ++failedCaptures;
      continue;
    }
    // Only the session's painted boxes may give up an allocation and go on.
    EXPECT_EQ(counts.paths, whole.paths);
    EXPECT_EQ(counts.placements, whole.placements);
  }
  // The records' own growth fails the capture.
  EXPECT_GT(failedCaptures, 0);

  fz_drop_document(ctx, doc);
  fz_drop_context(ctx);
}

}  // namespace
