// Table detection on its own thread while the main thread renders the same file through the page
// stack: each has its own document processor, and the engine's capture state is per thread, so
// neither disturbs the other (the sanitizer runs of the core's tests watch this one).
#include <gtest/gtest.h>

#include <memory>

#include "engine/doc_processor.h"
#include "foundation/measure.h"
#include "foundation/text.h"
#include "preview/document_page_source.h"
#include "preview/page_stack.h"
#include "preview/table_detection.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

class UprightHost final : public PageViewHost {
 public:
  int PageRotation(int) const override { return 0; }
  void RecordPageOffsetX(int, int) override {}
};

TEST(DetectionBesideRender, BothFinishWithTheirOwnProcessors) {
  TempDir dir;
  PdfFixture pdf;
  constexpr int kPages = 4;
  for (int i = 0; i < kPages; ++i) {
    const int page = pdf.AddPage(
        "0 0 0 RG 1 w 72 600 m 372 600 l S 72 640 m 372 640 l S 72 680 m 372 680 l S "
        "72 600 m 72 680 l S 222 600 m 222 680 l S 372 600 m 372 680 l S "
        "BT /F1 12 Tf 80 650 Td (Cell) Tj ET");
    pdf.AddFont(page, "F1");
  }
  const std::string path = (dir / "grid.pdf").string();
  pdf.Save(path);
  const WString widePath = Utf8ToWide(path);

  CDocProcessor detector;
  detector.SetMeasureCallback(MeasureText);
  ASSERT_EQ(detector.Open(widePath, "", ""), kPages);
  DetectionLoop loop(kPages, [&detector](int page) { return DetectPageTables(detector, page); });
  loop.Start();

  UprightHost host;
  CPageStack stack(std::make_unique<DocumentPageSource>(widePath, "", "", MeasureText), host);
  stack.UpdateExtent();
  for (int i = 0; i < kPages; ++i) {
    stack.SetScrollY(stack.PageTopPixels(i + 1));
    const StackView view = stack.RenderView(612, 400);
    EXPECT_EQ(view.centrePage, i + 1);
  }
  loop.Join();
  const std::vector<DetectedPage> results = loop.TakeFinished();
  ASSERT_EQ(results.size(), static_cast<std::size_t>(kPages));
  for (const DetectedPage& result : results) EXPECT_TRUE(result.tables) << result.page;
}

}  // namespace
